// The grooming screen's part of a plan: each tool in its turn dragged by its tip over the
// whole face area until its stage is done (the scissors, the electric shaver, the foam,
// the razor), then the host's next button back to the map.
#pragma once

#include <optional>
#include <string>

#include "autoplay/Plan.h"

namespace autoplay {

void shaveGroom(Plan& plan, const std::string& next);

// The finger's path that sweeps the tip of the tool with this tag over the face area,
// starting on the tool; nothing while the tool cannot be taken.
std::optional<Path> faceSweep(int tag);

}  // namespace autoplay
