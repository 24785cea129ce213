#pragma once

#include "lace/base/Ref.h"
#include "lace/director/Director.h"
