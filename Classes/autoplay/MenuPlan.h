// The main menu's part of a plan.
#pragma once

#include "autoplay/Plan.h"

namespace autoplay {

// Start a game from the menu.
void startFromMenu(Plan& plan);

}  // namespace autoplay
