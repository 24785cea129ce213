// The design size a scene or colour layer covers by default: the stage's
// win size (the view's design resolution, or the logic-only size without a view).
#pragma once

#include "lace/base/Geometry.h"

namespace lace {

Size defaultSceneSize();
// Sets the stage's logic-only design size (used while no view is set).
void setDefaultSceneSize(const Size& size);

}  // namespace lace
