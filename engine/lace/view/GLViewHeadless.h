// The headless view: EGL on Mesa without a window (surfaceless platform, or a
// pbuffer where that is missing), a GL ES 2 context, and an offscreen
// framebuffer of the frame size with depth and stencil that acts as the screen.
//
// The EGL display is initialised once per process and never terminated:
// terminating it unloads the driver, and views come and go (one per test).
#pragma once

#include "lace/view/GLView.h"

namespace lace {

class GLViewHeadless : public GLView {
public:
    // An open view of width x height pixels whose context is current, autoreleased; null and a
    // log line when no GL ES 2 context can be made.
    [[nodiscard]] static GLViewHeadless* create(int width, int height);
    // Views created afterwards make their context current on a 1x1 pbuffer, as on drivers
    // without surfaceless contexts (tests of that path).
    static void setUsePbuffer(bool use);
    bool usesPbuffer() const { return _surface != nullptr; }
    ~GLViewHeadless() override;

    void setFrameSize(float width, float height) override;
    void present() override;
    // Waits for the frame before to finish (its fence; glFinish where EGL has no fences),
    // while the CPU work of this frame up to its drawing overlaps that frame's rendering.
    void beginFrame() override;
    void endFrame() override;
    void end() override;
    bool isOpen() const override { return _context != nullptr; }
    uint32_t getScreenFramebuffer() const override { return _framebuffer; }

protected:
    [[nodiscard]] bool makeContextCurrent() override;

private:
    GLViewHeadless() = default;
    [[nodiscard]] bool init(int width, int height);
    [[nodiscard]] bool makeFramebuffer(int width, int height);
    void destroyFramebuffer();

    void waitForLastFrame();

    void* _context = nullptr;    // EGLContext
    void* _lastFrame = nullptr;  // EGLSyncKHR: where the frame drawn last ends
    void* _surface = nullptr;    // EGLSurface, only for the pbuffer fallback
    uint64_t _generation = 0;
    uint32_t _framebuffer = 0;
    uint32_t _colorBuffer = 0;
    uint32_t _depthStencilBuffer = 0;
    uint32_t _stencilBuffer = 0;  // when depth and stencil cannot be packed
};

}  // namespace lace
