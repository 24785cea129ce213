// How a fixed frame meets a desktop window: the size a new window opens at, and where the
// frame shows inside a window of any other shape.
//
// The game lays itself out once for its frame, so a window never changes the frame: the
// frame is drawn as large as fits, centred, with bars on the two sides it does not fill
// (a letterbox). Input is mapped back through the same rectangle.
#pragma once

#include "lace/base/Geometry.h"

namespace lace {

// What the window manager puts around a window's client area, in screen units.
struct WindowDecorations {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The client size of a new window of shape's aspect ratio, as large as fits inside usable
// together with its decorations and at most largest. Shapes of small whole ratios (9:16,
// 3:4) keep them exactly. Never smaller than 1 x 1.
Size fitWindow(const Size& usable, const WindowDecorations& decorations, const Size& shape,
               const Size& largest);

// Where a frame shows in a drawable of another size: the largest rectangle of the frame's
// shape inside it, centred, in whole drawable pixels with the origin at the top left.
Rect letterbox(const Size& drawable, const Size& frame);

// A drawable pixel (origin top left) to a frame pixel through the letterbox; false when the
// point lies on a bar (the frame's edges are its own). clamped pins a point on a bar to the nearest
// frame edge instead.
bool drawableToFrame(const Rect& box, const Size& frame, const Vec2& drawablePixel,
                     Vec2* framePixel);
Vec2 drawableToFrameClamped(const Rect& box, const Size& frame, const Vec2& drawablePixel);

}  // namespace lace
