/*
 * Opens an SDL2 window with a GL ES 2 context, shows what the engine draws there and passes on its
 * input. init brings up SDL, the window, the context and the sizes in that order; end undoes them
 * and also runs from the destructor. _window and _context record how far setup got, so teardown,
 * drawing and event calls test them first. Events go from SDL's queue through pollEvents to the
 * SDLInput object, which relies on the sizes updateSizes gives it; the push methods feed that same
 * queue.
 */
#include "lace/platform/GLViewSDL.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstring>

#include "lace/base/Log.h"
#include "lace/platform/SDLInput.h"
#include "lace/renderer/GLUtils.h"

namespace lace {

GLViewSDL::GLViewSDL() : _input(std::make_unique<SDLInput>()) {}

GLViewSDL* GLViewSDL::create(const std::string& title, int width, int height) {
    auto* view = new GLViewSDL();
    if (!view->init(title, width, height)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

GLViewSDL::~GLViewSDL() {
    end();
}

// Failures before _window is set give back the SDL subsystems by hand, since end does nothing
// without a window; later failures leave the whole cleanup to end.
bool GLViewSDL::init(const std::string& title, int width, int height) {
    if (width <= 0 || height <= 0) {
        log("GLViewSDL: bad frame size %dx%d", width, height);
        return false;
    }
    // A touch screen is read as fingers; SDL must not turn the mouse into a fake finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("GLViewSDL: cannot open the display: %s", SDL_GetError());
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing; a window nobody can
    // see is no window (unless that driver was asked for by name).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && *asked)) {
        log("GLViewSDL: no display (SDL found only its '%s' video driver)", driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window) {
        log("GLViewSDL: cannot open a %dx%d window: %s", width, height, SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    _window = window;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        log("GLViewSDL: cannot create a GL ES 2 context: %s", SDL_GetError());
        end();
        return false;
    }
    _context = context;
    // The gl layer gets the address of _generation before makeContextCurrent passes its value on,
    // so this call has to come first.
    gl::contextCreated(&_generation);
    if (!makeContextCurrent()) {
        end();
        return false;
    }
    // Vsync where the driver offers it; the host paces the frames either way.
    SDL_GL_SetSwapInterval(1);
    updateSizes();
    makeCurrent();
    return true;
}

// Window size and drawable size can differ on a high-density screen, say 800 x 600 units with 1600
// x 1200 pixels. The input object gets both, while the frame size follows the drawable.
void GLViewSDL::updateSizes() {
    auto* window = static_cast<SDL_Window*>(_window);
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    if (pw <= 0 || ph <= 0) {
        pw = w;
        ph = h;
    }
    _input->setSizes(Size(static_cast<float>(w), static_cast<float>(h)),
                     Size(static_cast<float>(pw), static_cast<float>(ph)));
    Size now = getFrameSize();
    if (now.width != pw || now.height != ph)
        GLView::setFrameSize(static_cast<float>(pw), static_cast<float>(ph));
}

// The gl layer is told of the switch only after SDL has made it, so its bookkeeping does not run
// ahead of a failed one.
bool GLViewSDL::makeContextCurrent() {
    if (!_context) return false;
    if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window),
                           static_cast<SDL_GLContext>(_context)) != 0) {
        log("GLViewSDL: cannot make the context current: %s", SDL_GetError());
        return false;
    }
    gl::contextMadeCurrent(_generation);
    return true;
}

void GLViewSDL::present() {
    if (isOpen() && makeContextCurrent()) SDL_GL_SwapWindow(static_cast<SDL_Window*>(_window));
}

// A second call finds _window null and returns, so the subsystems taken in init are given back
// once.
void GLViewSDL::end() {
    if (!_window) return;
    if (_context) {
        // GL objects can only be deleted while their context is current; if the switch fails, they
        // are left to go with the context.
        if (makeContextCurrent()) {
            releaseEngineGLObjects();
            glFinish();
        }
        // The context is detached before it is deleted, and the gl layer hears of the loss even
        // when the switch above failed.
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window), nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
        _context = nullptr;
        gl::contextLost(_generation);
    }
    SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
    _window = nullptr;
    forgetCurrent();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// With a timeoutMs of 16 this sleeps until an event comes or about 16 ms pass, then drains the
// queue without waiting again; zero or less never sleeps.
void GLViewSDL::pollEvents(WindowInput& out, int timeoutMs) {
    if (!_window) return;
    SDL_Event e;
    bool have = timeoutMs > 0 ? SDL_WaitEventTimeout(&e, timeoutMs) != 0 : SDL_PollEvent(&e) != 0;
    while (have) {
        // The sizes are refreshed before handle sees the event, so positions later in the queue
        // are translated with the new ones.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            updateSizes();
        _input->handle(e, out);
        have = SDL_PollEvent(&e) != 0;
    }
}

namespace {
Uint32 mouseType(TouchPhase phase) {
    return phase == TouchPhase::BEGAN   ? SDL_MOUSEBUTTONDOWN
           : phase == TouchPhase::MOVED ? SDL_MOUSEMOTION
                                        : SDL_MOUSEBUTTONUP;
}
}  // namespace

void GLViewSDL::pushMouse(TouchPhase phase, const Vec2& p) {
    pushFinger(phase, -1, p);
}

// p is in frame pixels. Mouse events want window units and finger events want fractions: with an
// 800 wide window and a 1600 wide frame, p.x = 400 becomes x = 200 for the mouse and 0.25 for the
// finger. A negative finger stands for a real mouse and sends the mouse event alone.
void GLViewSDL::pushFinger(TouchPhase phase, int64_t finger, const Vec2& p) {
    auto* window = static_cast<SDL_Window*>(_window);
    if (!window) return;
    int w = 1, h = 1;
    SDL_GetWindowSize(window, &w, &h);
    Size frame = getFrameSize();
    int x = static_cast<int>(p.x * w / frame.width), y = static_cast<int>(p.y * h / frame.height);
    Uint32 windowId = SDL_GetWindowID(window);
    bool isFinger = finger >= 0;
    if (isFinger) {
        SDL_Event f{};
        f.type = phase == TouchPhase::BEGAN   ? SDL_FINGERDOWN
                 : phase == TouchPhase::MOVED ? SDL_FINGERMOTION
                                              : SDL_FINGERUP;
        f.tfinger.touchId = 1;
        f.tfinger.fingerId = finger;
        f.tfinger.x = p.x / frame.width;
        f.tfinger.y = p.y / frame.height;
        f.tfinger.pressure = phase == TouchPhase::ENDED ? 0.0f : 1.0f;
        f.tfinger.windowID = windowId;
        SDL_PushEvent(&f);
    }
    SDL_Event m{};
    m.type = mouseType(phase);
    if (m.type == SDL_MOUSEMOTION) {
        m.motion.windowID = windowId;
        // SDL_TOUCH_MOUSEID marks the event as made from a finger, so a reader can tell it from a
        // real mouse and not count the touch twice.
        m.motion.which = isFinger ? SDL_TOUCH_MOUSEID : 0;
        m.motion.state = SDL_BUTTON_LMASK;
        m.motion.x = x;
        m.motion.y = y;
    } else {
        m.button.windowID = windowId;
        m.button.which = isFinger ? SDL_TOUCH_MOUSEID : 0;
        m.button.button = SDL_BUTTON_LEFT;
        m.button.state = m.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        m.button.clicks = 1;
        m.button.x = x;
        m.button.y = y;
    }
    SDL_PushEvent(&m);
}

void GLViewSDL::pushMinimize(bool minimized) {
    auto* window = static_cast<SDL_Window*>(_window);
    if (!window) return;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window);
    e.window.event = minimized ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&e);
}

// Queues the press and the release together, so one later pollEvents call can deliver both.
bool GLViewSDL::pushKey(const std::string& name) {
    auto* window = static_cast<SDL_Window*>(_window);
    SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (!window || key == SDLK_UNKNOWN) return false;
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(window);
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&e);
    }
    return true;
}

}  // namespace lace
