// The part of a plan for a stage whose screen is not in the game yet: wait for it, then
// take the host's next button back to the map. A stage's own plan replaces it.
#pragma once

#include <string>

#include "PlaceholderStep.h"
#include "autoplay/Plan.h"

namespace autoplay {

void waitForPlaceholder(Plan& plan, const std::string& name, PlaceholderStep::Stage stage);
void passPlaceholder(Plan& plan, const std::string& name, PlaceholderStep::Stage stage,
                     const std::string& next);

}  // namespace autoplay
