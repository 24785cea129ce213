// What a window delivers to its host: touches in frame pixels (origin top left, one id
// per finger or mouse, reused once free, each saying whether a finger, a mouse or a pen makes
// it), the back key, leaving or regaining the foreground, and files dropped on it. Free of any
// window system's types.
#pragma once

#include <string>

#include "lace/base/Geometry.h"
#include "lace/base/TouchSource.h"

namespace lace {

enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };

class WindowInput {
public:
    virtual ~WindowInput() = default;
    virtual void onTouch(TouchPhase phase, int id, const Vec2& pixelsTopLeft,
                         TouchSource source) = 0;
    virtual void onKeyBack(bool pressed) = 0;
    virtual void onBackground() = 0;
    virtual void onForeground() = 0;
    virtual void onQuit() = 0;
    // A file dropped on the window, by its path.
    virtual void onFileDrop(const std::string& /*path*/) {}
};

}  // namespace lace
