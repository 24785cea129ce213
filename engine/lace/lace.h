// The one header the game includes. Each module has an umbrella header of its
// own (lace/<module>/all.h) listing its public headers.
#pragma once

#include "lace/base/Clock.h"
#include "lace/base/Color.h"
#include "lace/base/Geometry.h"
#include "lace/base/Log.h"
#include "lace/base/Ref.h"
#include "lace/base/Trace.h"
#include "lace/base/Value.h"

#if __has_include("lace/platform/all.h")
#include "lace/platform/all.h"
#endif
#if __has_include("lace/renderer/all.h")
#include "lace/renderer/all.h"
#endif
#if __has_include("lace/view/all.h")
#include "lace/view/all.h"
#endif
#if __has_include("lace/scene/all.h")
#include "lace/scene/all.h"
#endif
#if __has_include("lace/actions/all.h")
#include "lace/actions/all.h"
#endif
#if __has_include("lace/events/all.h")
#include "lace/events/all.h"
#endif
#if __has_include("lace/audio/all.h")
#include "lace/audio/all.h"
#endif
#if __has_include("lace/director/all.h")
#include "lace/director/all.h"
#endif
