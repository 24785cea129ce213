// The ceremony's and the photo booth's parts of a plan: the church reached, a photo taken
// in the booth and kept as a favorite, back to the church, the scene kept as a favorite and
// as an album copy.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "autoplay/Plan.h"

namespace autoplay {

// Waits for the ceremony; `cached` is filled with the cached pictures there at that moment.
void waitForCeremony(Plan& plan, const std::string& name,
                     std::shared_ptr<std::set<std::string>> cached = nullptr);
// Camera button, shutter, the favorites button with yes and ok, back to the ceremony.
void photoBooth(Plan& plan);
// The side menu's favorites and album entries, each with yes and ok.
void saveCeremony(Plan& plan);

// The data folder's cached pictures present now.
std::set<std::string> cachedPictures();

}  // namespace autoplay
