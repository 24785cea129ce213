// The couple popup's part of a plan.
#pragma once

#include <string>

#include "autoplay/Plan.h"

namespace autoplay {

// The figures the popup offers, by the tag of their button.
enum Figure { kFirstBride = 0, kSecondBride = 1, kFirstGroom = 2, kSecondGroom = 3 };

// Pick a figure in the popup the map has open.
void pickFigure(Plan& plan, const std::string& name, Figure figure);

}  // namespace autoplay
