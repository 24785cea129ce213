#pragma once

#include "lace/scene/Node.h"
