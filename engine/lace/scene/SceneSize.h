// Where a scene or layer learns the design size it should cover (set by the director).
#pragma once

#include "lace/base/Geometry.h"

namespace lace {

Size defaultSceneSize();
void setDefaultSceneSize(const Size& size);

}  // namespace lace
