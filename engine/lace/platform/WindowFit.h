// How a fixed frame meets a desktop window: the size a new window opens at, and where the
// frame shows inside a window of any other shape; and the frame a game draws in when the
// screen it is given has a shape the game does not support.
//
// The game lays itself out once for its frame, so a window never changes the frame: the
// frame is drawn as large as fits, centred, with bars on the two sides it does not fill
// (a letterbox). Input is mapped back through the same rectangle.
#pragma once

#include "lace/base/Geometry.h"

namespace lace {

// The shapes of frame a game draws in, as width / height: every shape from tallest up to
// widest (a bound of 0 bounds nothing).
struct FrameShapes {
    float widest = 0;
    float tallest = 0;
};

// The frame of a screen: the screen itself when its shape is in range, else the largest
// frame of the nearest shape in range inside it (whole pixels, the free side rounded
// down, so the shape stays in range); the host shows it letterboxed (letterbox below).
Size nearestFrame(const Size& screen, const FrameShapes& shapes);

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
[[nodiscard]] bool drawableToFrame(const Rect& box, const Size& frame, const Vec2& drawablePixel,
                                   Vec2* framePixel);
Vec2 drawableToFrameClamped(const Rect& box, const Size& frame, const Vec2& drawablePixel);

}  // namespace lace
