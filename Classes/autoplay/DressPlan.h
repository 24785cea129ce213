// The dress-up screen's part of a plan: a garment from the rail, next, an item of each
// accessory category, next back to the map.
#pragma once

#include <string>

#include "autoplay/Plan.h"

namespace autoplay {

// `who` names the figure in the step names ("the bride").
void dressUp(Plan& plan, const std::string& who);

}  // namespace autoplay
