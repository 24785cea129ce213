// A view in a desktop window, as its host drives it: the window system's events delivered as
// WindowInput calls, and the events a device would post, for the tests of the window. The
// window lives in the window library (WindowSystem.h), which only a windowed run loads.
#pragma once

#include <cstdint>
#include <string>

#include "lace/platform/WindowInput.h"
#include "lace/view/GLView.h"

namespace lace {

class Image;

class WindowView : public GLView {
public:
    ~WindowView() override;

    // Delivers every pending window event; with timeoutMs > 0 first waits that long for one.
    virtual void pollEvents(WindowInput& out, int timeoutMs = 0) = 0;
    // The window's icon, from a picture (premultiplied or not).
    virtual void setIcon(const Image& picture) = 0;
    // What the window shows now, bars included, upright (row 0 at the top).
    [[nodiscard]] virtual bool readWindowPixels(Image* image) = 0;

    // Events pushed into the window system's queue as a device would post them, at points
    // in the window's own units (origin top left). A finger comes with the mouse events the
    // window system emulates for it.
    virtual void pushMouse(TouchPhase phase, const Vec2& windowPoint) = 0;
    virtual void pushFinger(TouchPhase phase, int64_t finger, const Vec2& windowPoint) = 0;
    virtual void pushMinimize(bool minimized) = 0;
    // A key pressed and released, by its name ("Escape", "F11"), optionally after "Alt+"
    // ("Alt+Return"); false for a name the window system does not know.
    [[nodiscard]] virtual bool pushKey(const std::string& name) = 0;
    // Asks the window manager for a new client size, as a person dragging the border would.
    virtual void pushResize(int width, int height) = 0;
};

}  // namespace lace
