// The desktop view: an SDL2 window with a GL ES 2 context (stencil 8), double
// buffered, its drawable the frame. Input arrives through pollEvents as WindowInput
// calls (see SDLInput.h for how mouse, fingers, keys and minimising translate).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "lace/platform/GLView.h"
#include "lace/platform/WindowInput.h"

namespace lace {

class SDLInput;

class GLViewSDL : public GLView {
public:
    // An open window of width x height pixels whose context is current, autoreleased; null
    // and a log line when there is no display or no GL ES 2 context.
    static GLViewSDL* create(const std::string& title, int width, int height);
    ~GLViewSDL() override;

    void present() override;
    void end() override;
    bool isOpen() const override { return _context != nullptr; }

    // Delivers every pending window event; with timeoutMs > 0 first waits that long for one.
    void pollEvents(WindowInput& out, int timeoutMs = 0);

    // For tests of the window: events pushed into the window system's queue as a device
    // would post them. A finger comes with the mouse events SDL emulates for it.
    void pushMouse(TouchPhase phase, const Vec2& pixelsTopLeft);
    void pushFinger(TouchPhase phase, int64_t finger, const Vec2& pixelsTopLeft);
    void pushMinimize(bool minimized);
    // A key pressed and released, by SDL's key name ("Escape", "Backspace", "A"); false for
    // a name SDL does not know.
    bool pushKey(const std::string& name);

protected:
    bool makeContextCurrent() override;

private:
    GLViewSDL();
    bool init(const std::string& title, int width, int height);
    void updateSizes();

    void* _window = nullptr;   // SDL_Window
    void* _context = nullptr;  // SDL_GLContext
    uint64_t _generation = 0;
    std::unique_ptr<SDLInput> _input;
};

}  // namespace lace
