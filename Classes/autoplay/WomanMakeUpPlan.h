// The bride's makeup screen's part of a plan: the headband onto the hair, the cleaner and
// the shower until the face is clean, a face mask painted, an eye mask, the rinse until
// the masks peel off, a stroke of each kind of makeup in a chosen colour, next to the map.
#pragma once

#include "autoplay/Plan.h"

namespace autoplay {

void makeUpBride(Plan& plan);

}  // namespace autoplay
