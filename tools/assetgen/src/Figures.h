// Shared geometry of the figures: the faces and hair drawn by Faces.cpp and the bodies,
// garments and accessories of Figures.cpp meet at these numbers.
#pragma once

#include "Art.h"

namespace assetgen {

// Head pictures are 516x642, shown full size centred at (384, 596) in the grooming screens
// and scaled to 118 wide on the figures.
constexpr int kHeadW = 516, kHeadH = 642;
constexpr double kFigureFaceScale = 118.0 / 516.0;

// Face geometry in head-picture coordinates (y down).
struct FaceGeom {
    double cx, cy, rx, ry;  // the face oval
    double eyeY, eyeDx;     // eye centres at cx' +- eyeDx, where cx' = eyeCx
    double eyeCx;
    double lipX, lipY;
    double cheekX, cheekY, cheekDx;
};
FaceGeom brideFace(int bride);
FaceGeom groomFace(int groom);  // groom 0 or 1 (file numbers 3 and 4)

Rgb skinTone(bool groom, int index);
Rgb brideHairColour(int bride, int style);
Rgb groomHairColour(int groom, int style);

// Hair in head-picture coordinates; headband adds the band of the grooming screen.
void drawBrideHair(Pen& p, int bride, int style, bool headband);
void drawGroomHair(Pen& p, int groom, int style);
// The head itself: face oval, ears, features (no hair), for heads and icons.
void drawBrideHead(Pen& p, int bride, bool fresh);
void drawGroomHead(Pen& p, int groom);

}  // namespace assetgen
