/*
 * Pure geometry for showing a frame of fixed shape in a window: choosing a client size, holding a
 * frame's shape within a range, placing the frame in a drawable and mapping points back. The
 * functions keep no state and are joined only by their values: the box that letterbox returns is
 * the one the two mapping functions expect. Sizes that would be divided by are checked first and
 * answered with a fallback when zero or negative.
 */
#include "lace/platform/WindowFit.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace lace {

Size fitWindow(const Size& usable, const WindowDecorations& d, const Size& shape,
               const Size& largest) {
    const double availW = std::min<double>(usable.width - d.left - d.right, largest.width);
    const double availH = std::min<double>(usable.height - d.top - d.bottom, largest.height);
    if (shape.width <= 0 || shape.height <= 0 || availW < 1 || availH < 1) return Size(1, 1);
    // A shape of small whole terms grows in whole steps of itself, so 9:16 stays 9:16.
    const long sw = std::lround(shape.width), sh = std::lround(shape.height);
    // Only shapes with whole sides can step exactly. A shape of 1080 x 1920 reduces by 120 to
    // 9:16; with 1000 x 900 available, min(111, 56) steps give 504 x 896.
    if (sw == shape.width && sh == shape.height) {
        const long g = std::gcd(sw, sh);
        const long a = sw / g, b = sh / g;
        const long steps = std::min(static_cast<long>(availW) / a, static_cast<long>(availH) / b);
        // Large terms would grow in coarse jumps: 1179 x 2556 reduces to 131:284, whose height
        // moves 284 at a time, so it is scaled below instead.
        if (a <= 64 && b <= 64 && steps >= 1)
            return Size(static_cast<float>(a * steps), static_cast<float>(b * steps));
    }
    const double scale = std::min(availW / shape.width, availH / shape.height);
    return Size(std::max(1.0f, std::floor(static_cast<float>(shape.width * scale))),
                std::max(1.0f, std::floor(static_cast<float>(shape.height * scale))));
}

Size nearestFrame(const Size& screen, const FrameShapes& shapes) {
    if (screen.width <= 0 || screen.height <= 0) return screen;
    const double shape = static_cast<double>(screen.width) / screen.height;
    if (shapes.widest > 0 && shape > shapes.widest)
        return Size(std::max(1.0f, std::floor(screen.height * shapes.widest)), screen.height);
    // Rounding the height down can only raise the ratio, so it stays at or above tallest: 1000 x
    // 2000 with tallest 0.5625 gives 1000 x 1777.
    if (shapes.tallest > 0 && shape < shapes.tallest)
        return Size(screen.width, std::max(1.0f, std::floor(screen.width / shapes.tallest)));
    return screen;
}

Rect letterbox(const Size& drawable, const Size& frame) {
    if (drawable.width <= 0 || drawable.height <= 0 || frame.width <= 0 || frame.height <= 0)
        return Rect(0, 0, std::max(0.0f, drawable.width), std::max(0.0f, drawable.height));
    const double scale = std::min(static_cast<double>(drawable.width) / frame.width,
                                  static_cast<double>(drawable.height) / frame.height);
    // The side that fills the drawable fills it exactly; the other is rounded to a pixel.
    double w = drawable.width, h = drawable.height;
    // A 1080 x 1920 frame in a 1920 x 1080 drawable scales by 0.5625: the height fills it, the
    // width 607.5 rounds to 608 and x becomes 656.
    if (static_cast<double>(drawable.width) / frame.width > scale)
        w = std::min<double>(drawable.width, std::round(frame.width * scale));
    else
        h = std::min<double>(drawable.height, std::round(frame.height * scale));
    w = std::max(1.0, w);
    h = std::max(1.0, h);
    // An odd leftover pixel goes to the right or bottom bar.
    const double x = std::floor((drawable.width - w) / 2),
                 y = std::floor((drawable.height - h) / 2);
    return Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                static_cast<float>(h));
}

bool drawableToFrame(const Rect& box, const Size& frame, const Vec2& p, Vec2* out) {
    // Edges count as the frame's: a finger at the window's very edge (1.0) is on it.
    if (!box.containsPoint(p)) return false;
    if (out) *out = drawableToFrameClamped(box, frame, p);
    return true;
}

Vec2 drawableToFrameClamped(const Rect& box, const Size& frame, const Vec2& p) {
    if (box.size.width <= 0 || box.size.height <= 0) return Vec2::ZERO;
    const float x = (p.x - box.origin.x) * frame.width / box.size.width;
    const float y = (p.y - box.origin.y) * frame.height / box.size.height;
    return Vec2(std::clamp(x, 0.0f, frame.width), std::clamp(y, 0.0f, frame.height));
}

}  // namespace lace
