#pragma once

#include "lace/lace.h"
