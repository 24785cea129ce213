// The one header the game includes. Each module has an umbrella header of its
// own (lace/<module>/all.h) listing its public headers; they come here in the
// modules' order from the ground up (engine/ladder.cmake).
#pragma once

#include "lace/base/Clock.h"
#include "lace/base/Color.h"
#include "lace/base/Geometry.h"
#include "lace/base/Log.h"
#include "lace/base/Ref.h"
#include "lace/base/TouchSource.h"
#include "lace/base/Trace.h"
#include "lace/base/Value.h"
// clang-format off
#include "lace/platform/all.h"
#include "lace/audio/all.h"
#include "lace/i18n/all.h"
#include "lace/renderer/all.h"
#include "lace/view/all.h"
#include "lace/events/all.h"
#include "lace/scene/all.h"
#include "lace/actions/all.h"
#include "lace/director/all.h"
// clang-format on
