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

// The eyes' white: wide, and low enough that the eye-effect canvases (267x90 round the eye
// line) keep a lid above it for the eye shadow; the grooms' are a little smaller.
constexpr double kEyeRx = 39, kEyeRy = 26;
constexpr double eyeRx(bool groom) {
    return groom ? kEyeRx - 6 : kEyeRx;
}
constexpr double eyeRy(bool groom) {
    return groom ? kEyeRy - 5 : kEyeRy;
}

// Where the menu's couple picture (couple.png) and the couple popup's portraits
// (icon_human%d.png) draw their heads. The couple picture (kCoupleW x kCoupleH) is drawn
// from (kCoupleLeft, kCoupleTop) of its own; from there coupleHead moves the pen so that
// head-picture coordinates land on the groom's or the bride's head. A portrait's card starts at portraitCard(figure), and
// portraitHead moves the pen from the card to the head. The pictures that make these heads
// blink and smile are drawn through the same moves.
constexpr int kCoupleW = 480, kCoupleH = 440;
constexpr double kCoupleLeft = 140, kCoupleTop = 26;
void coupleHead(Pen& p, bool groom);
Pt portraitCard(int figure);
void portraitHead(Pen& p);

// Hair in head-picture coordinates; headband adds the band of the grooming screen.
void drawBrideHair(Pen& p, int bride, int style, bool headband);
void drawGroomHair(Pen& p, int groom, int style);
// The head itself: face oval, ears, features (no hair), for heads and icons.
void drawBrideHead(Pen& p, int bride, bool fresh);
void drawGroomHead(Pen& p, int groom);

}  // namespace assetgen
