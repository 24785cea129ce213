// The desktop view: an SDL2 window with a GL ES 2 context, in the window library
// (WindowSystem.h). Input arrives through pollEvents as WindowInput calls (see SDLInput.h for how mouse, fingers, keys and
// minimising translate).
//
// How it works: the game draws into an offscreen frame of a fixed size (colour texture,
// depth 24 / stencil 8), which is the view's screen framebuffer, exactly as headless. The
// frame never follows the window: present() draws it letterboxed into the window, at any
// window size, in fullscreen too, with bars in the game's own plum. So the game lays itself
// out once, a screenshot is always the frame, and a resize only moves the letterbox.
//
// The window opens as large as fits the display's usable area with its title bar (a 9:16
// frame of at most 1080 x 1920 pixels unless a frame is asked for, which is then shown
// scaled down when it does not fit). It is resizable; F11 and Alt+Return toggle desktop
// fullscreen. High-DPI displays draw at their real pixel size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "lace/platform/WindowInput.h"
#include "lace/view/WindowView.h"

namespace lace {

class SDLInput;

class GLViewSDL : public WindowView {
public:
    // The bars beside the frame: the game's deep plum, quiet next to its pastels.
    static constexpr uint8_t kBarRed = 0x3b, kBarGreen = 0x24, kBarBlue = 0x3a;
    // The default frame's shape and its largest size in pixels.
    static constexpr int kDefaultShapeWidth = 9, kDefaultShapeHeight = 16;
    static constexpr int kLargestDefaultWidth = 1080, kLargestDefaultHeight = 1920;

    // An open window whose context is current, autoreleased; frameWidth x frameHeight is the
    // frame the game draws (0 x 0: the default frame for this display), and the window opens
    // in the shape of screen when one is given (a screen whose shape the frame has not:
    // the frame shows letterboxed in it), else in the frame's. Null and a log line when
    // there is no display or no GL ES 2 context.
    [[nodiscard]] static GLViewSDL* create(const std::string& title, int frameWidth,
                                           int frameHeight, const Size& screen = Size());
    ~GLViewSDL() override;

    void setFrameSize(float width, float height) override;
    // Draws the frame letterboxed into the window and shows it.
    void present() override;
    void end() override;
    bool isOpen() const override { return _context != nullptr; }
    uint32_t getScreenFramebuffer() const override { return _framebuffer; }

    void pollEvents(WindowInput& out, int timeoutMs = 0) override;
    void setIcon(const Image& picture) override;
    bool isFullscreen() const;
    void setFullscreen(bool on);
    // The window's drawable in pixels, and where the frame shows in it (origin top left).
    Size getDrawableSize() const;
    Rect getLetterbox() const;
    [[nodiscard]] bool readWindowPixels(Image* image) override;

    void pushMouse(TouchPhase phase, const Vec2& windowPoint) override;
    void pushFinger(TouchPhase phase, int64_t finger, const Vec2& windowPoint) override;
    void pushMinimize(bool minimized) override;
    // Key names are SDL's.
    [[nodiscard]] bool pushKey(const std::string& name) override;
    static bool isKeyName(const std::string& name);
    void pushResize(int width, int height) override;

protected:
    [[nodiscard]] bool makeContextCurrent() override;

private:
    GLViewSDL();
    [[nodiscard]] bool init(const std::string& title, int frameWidth, int frameHeight,
                            const Size& screen);
    [[nodiscard]] bool placeWindow(int frameWidth, int frameHeight, const Size& screen,
                                   Size* frame);
    [[nodiscard]] bool makeFramebuffer(int width, int height);
    void destroyFramebuffer();
    [[nodiscard]] bool makeBlitProgram();
    void drawWindow();
    void updateSizes();

    void* _window = nullptr;   // SDL_Window
    void* _context = nullptr;  // SDL_GLContext
    uint64_t _generation = 0;
    uint32_t _framebuffer = 0;
    uint32_t _colorTexture = 0;
    uint32_t _depthStencilBuffer = 0;
    uint32_t _stencilBuffer = 0;  // when depth and stencil cannot be packed
    uint32_t _blitProgram = 0;
    int _blitSampler = -1;
    std::unique_ptr<SDLInput> _input;
};

}  // namespace lace
