// The one header the game includes. Each module adds its public headers here.
#pragma once

#include "lace/base/Clock.h"
#include "lace/base/Color.h"
#include "lace/base/Geometry.h"
#include "lace/base/Log.h"
#include "lace/base/Ref.h"
#include "lace/base/Trace.h"
#include "lace/base/Value.h"
