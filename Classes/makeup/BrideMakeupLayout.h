// The bride's makeup screen in numbers: canvas points (pinned to the bottom edge unless said),
// sizes, z-orders, tags and timings, for the screen and each of its stages.
#pragma once

#include "lace/lace.h"

namespace BrideMakeupLayout {

using lace::Vec2;

// Tools report with these tags; no two tools share one.
enum ToolTag : int {
    kCleaner = 0,
    kHeadband = 1,
    kShower = 2,
    kMaskBrush = 3,
    kRinseShower = 1089,
};
// A makeup category's tool: this plus the category.
inline constexpr int kMakeupToolFirst = 20;
// The lists' item clicks arrive by these tags. A list is never a tool: only ToolTag values
// name tools, and nothing looks a list up by its tag among the tools it sits with.
enum ListTag : int { kMaskList = 0, kEyeMaskList = 1, kCategoryList = 2, kColourList = 3 };
// A shower's water, the one child of a shower.
inline constexpr int kWaterTag = 1;

// The makeup categories in the bar's order.
enum Category : int { kBlusher = 0, kEyeliner, kEyeShadow, kLipstick, kMascara };
inline constexpr int kCategoryCount = 5;

// --- the screen ----------------------------------------------------------------------------
inline constexpr Vec2 kFigure{384, 596};  // neck, head and hair
// The face layer's bottom-left corner; the layer is all the kept face shows.
inline constexpr Vec2 kFaceCorner{126, 275};
inline constexpr int kFaceWidth = 516;
inline constexpr int kFaceHeight = 642;
// The dirt and the mask canvases.
inline constexpr int kPadWidth = 308;
inline constexpr int kPadHeight = 383;
inline constexpr Vec2 kStars{414, 512};
inline constexpr int kFaceZ = 0, kHairZ = 1, kMaskGridZ = 2, kToolsZ = 2, kStarsZ = 5;

// The lists at the bottom: each comes in on the tools layer, then previews itself, running to
// its right end at kPreviewSpeed units a second, resting, and coming back.
inline constexpr float kListY = 178;
inline constexpr float kListSpace = 20;
inline constexpr float kToolsSlide = 0.4f;
inline constexpr float kPreviewSpeed = 1920;
inline constexpr float kPreviewRest = 0.2f;
inline constexpr float kPreviewBack = 0.8f;

// --- stage 0: the headband, the cleaner and the shower -------------------------------------
namespace Clean {
inline constexpr Vec2 kDirt{397, 540};
inline constexpr Vec2 kHeadband{127, 151};
inline constexpr Vec2 kCleaner{384, 168};  // and its holder
inline constexpr Vec2 kShower{654.3f, 234.8f};
inline constexpr Vec2 kShowerAnchor{0.2230f, 0.8412f};
inline constexpr Vec2 kShowerTip{0.0534f, 0.9088f};  // the rinse shower's too
inline constexpr Vec2 kFoam{384, 600};               // the foam particles
inline constexpr int kDirtZ = 0, kHolderZ = 0, kToolZ = 1, kShowerZ = 0, kFoamZ = 2,
                     kBubbleZ = 1;
// From the cleaner's place: where bubbles are made, and where both showers stay.
inline constexpr Vec2 kBubbleAreaOffset{-150, 200};
inline constexpr lace::Size kBubbleArea{370, 400};
inline constexpr lace::Size kWashArea{500, 530};
// Bubbles are made only this far inside the oval of the dirt's pad.
inline constexpr float kFoamInset = 40;
// No new bubble within this box around an existing one.
inline constexpr lace::Size kBubbleBox{110, 90};
// A shower washes the bubble under this point below and left of its tip.
inline constexpr Vec2 kWashOffset{50, 50};
// The water, in the shower's own space.
inline constexpr Vec2 kWater{37, 810};
inline constexpr int kWaterZ = 10;
// Clean: no bubble left and less than this share of the dirt.
inline constexpr float kCleanBelow = 0.55f;
inline constexpr float kBubbleFrame = 0.35f;
inline constexpr float kBubbleFade = 0.3f;
inline constexpr float kCleanerLookBack = 0.2f;
}  // namespace Clean

// --- stage 1: the face mask ----------------------------------------------------------------
namespace Mask {
inline constexpr float kListHeight = 154;
inline constexpr float kListX = 1402;
inline constexpr int kListCategory = 18;
inline constexpr float kToolsBy = -1018;
inline constexpr Vec2 kBrushTip{0.1776f, 0.7697f};
// The brush slides in from kBrushFrom to kBrushAt; it leaves past the right edge.
inline constexpr Vec2 kBrushFrom{868, 400};
inline constexpr Vec2 kBrushAt{384, 400};
inline constexpr float kBrushIn = 0.5f;
inline constexpr float kBrushOut = 0.5f;
inline constexpr float kBrushOutPastEdge = 200;
inline constexpr int kBrushZ = 1;
// Bride 0's mask is drawn this much lower than bride 1's.
constexpr Vec2 mask(int couple) {
    return {391, 553.5f + 10.0f * (1 - couple)};
}
inline constexpr int kMaskZ = 0;  // in the mask grid
// Done: more than this share of the mask painted.
inline constexpr float kMaskAbove = 0.85f;
}  // namespace Mask

// --- stage 2: the eye mask -----------------------------------------------------------------
namespace EyeMask {
inline constexpr float kListHeight = 92;
inline constexpr float kListX = 2188;
inline constexpr int kListCategory = 19;
inline constexpr float kToolsBy = -788;
// The eye mask slides in from kFrom onto the eyes (x only, no edge flags).
inline constexpr Vec2 kFrom{908, 590};
constexpr float eyesX(int couple) {
    return 413.5f - 15.0f * (1 - couple);
}
inline constexpr float kIn = 0.5f;
inline constexpr int kEyeMaskZ = 1;  // in the mask grid, over the face mask
// The list leaves to the left when the rinse begins.
inline constexpr float kListOutBy = -768;
inline constexpr float kListOut = 0.7f;
}  // namespace EyeMask

// --- stage 3: the rinse --------------------------------------------------------------------
namespace Rinse {
inline constexpr Vec2 kShower{884.3f, 429.8f};
inline constexpr Vec2 kShowerAnchor{0.2722f, 0.7759f};
inline constexpr int kShowerZ = 10;
inline constexpr float kInBy = -200;
inline constexpr float kIn = 0.5f;
inline constexpr float kOutBy = 600;
inline constexpr float kOut = 0.8f;
// Moves with the tip inside the wash area that take the masks off.
inline constexpr int kMoves = 100;
// The peel: the new face comes under the masks, then the page turns on a grid of tiles.
inline constexpr float kPeelAfter = 1.2f;
inline constexpr float kPeel = 0.5f;
inline constexpr lace::Size kPeelGrid{20, 20};
}  // namespace Rinse

// --- stage 4: the makeup -------------------------------------------------------------------
namespace Paint {
inline constexpr float kBarHeight = 244;
inline constexpr float kBarX = 2956;
inline constexpr float kBarMarginRight = 20;
inline constexpr float kToolsBy = -768;
// The colour panel, pinned to the left edge: hidden at kPanelHidden, out at kPanelOut; it
// counts as out right of kPanelInBelow. Its picture is 269 wide about its centre, so hidden
// no column of it reaches the screen.
inline constexpr Vec2 kPanel{-136, 226};
inline constexpr Vec2 kPanelAnchor{0.5f, 0};
inline constexpr Vec2 kPanelOut{80, 226};
inline constexpr Vec2 kPanelInBelow{-80, 226};
inline constexpr Vec2 kPanelHidden{-138, 226};
inline constexpr float kPanelMove = 0.3f;
inline constexpr int kPanelZ = 10;
// The colour list, in the panel's own space.
inline constexpr lace::Size kColourList{135, 613};
inline constexpr Vec2 kColourListAt{134.5f, 358.5f};
inline constexpr float kColourListMarginBottom = 20;
// A tool comes in from kToolFrom (pinned to the bottom and the right edges) to kToolAt.
inline constexpr Vec2 kToolFrom{868, 400};
inline constexpr Vec2 kToolAt{384, 400};
inline constexpr float kToolIn = 0.4f;
// The mascara wand goes back to kToolAt in this time when its stroke ends.
inline constexpr float kToolHome = 0.3f;
inline constexpr int kToolZ = 60;
// Each category's tool is held at its anchor and paints at its tip (fractions of its picture).
inline constexpr Vec2 kToolAnchors[kCategoryCount] = {
    {0.7885f, 0.2579f}, {0.8343f, 0.2273f}, {0.6863f, 0.3269f}, {0.6556f, 0.3185f},
    {0.8722f, 0.4000f}};
inline constexpr Vec2 kToolTips[kCategoryCount] = {{0.2885f, 0.7107f}, {0.0994f, 0.9000f},
                                                   {0.1176f, 0.9231f}, {0.2111f, 0.8741f},
                                                   {0.1322f, 0.8923f}};

// A category's canvas: its size, z-order in the face layer and where its picture lies in it
// (centred). The canvases stand over the face's design positions.
struct Canvas {
    int width, height;
    int z;
    Vec2 target;
};
inline constexpr Canvas kCanvases[kCategoryCount] = {
    {347, 235, 0, {173.5f, 117.5f}},  // blusher
    {267, 90, 1, {133.5f, 45}},       // eyeliner
    {267, 90, 0, {133.5f, 45}},       // eye shadow
    {142, 56, 0, {71, 28}},           // lips
    {267, 90, 2, {133.5f, 45}},       // lashes
};
// Lip colours up to this one are made from the first base picture, later ones from the second.
inline constexpr int kLastOnFirstLipBase = 7;
}  // namespace Paint

}  // namespace BrideMakeupLayout
