// Helpers shared by the review sheets.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Art.h"

namespace assetgen {

// A picture written by the generator (PNG or JPEG); a 1x1 blank when it cannot be read.
Surface loadPicture(const std::string& file);
void checkerboard(Pen& p, double x, double y, double w, double h, double cell);
// Figures, faces, cakes and cards assembled at the game's positions, one job a sheet.
std::vector<std::function<void()>> assemblySheetJobs(const std::string& root,
                                                      const std::string& dir);

}  // namespace assetgen
