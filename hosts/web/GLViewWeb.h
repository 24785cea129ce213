// The page's view: a WebGL 1 context (GL ES 2.0 to the engine) on the page's canvas, with
// depth and stencil. The browser shows what was drawn when the frame's callback returns,
// so presenting does nothing. The canvas may be made transparent where nothing is drawn
// (alpha: true), so the camera's live picture can show behind the game.
#pragma once

#include <cstdint>
#include <string>

#include "lace/view/GLView.h"

namespace orvanta::web {

class GLViewWeb : public lace::GLView {
public:
    // A view on the canvas found by the CSS selector, its drawing buffer width x height
    // pixels, context current; autoreleased. Null and a log line without WebGL.
    [[nodiscard]] static GLViewWeb* create(const std::string& canvasSelector, int width, int height);
    ~GLViewWeb() override;

    // The page changed size: a new drawing buffer (the page keeps the frame's shape, so
    // the game's layout stays as it was set up).
    void resizeFrame(int width, int height);

    void present() override {}
    void end() override;
    bool isOpen() const override { return _context != 0; }

protected:
    [[nodiscard]] bool makeContextCurrent() override;

private:
    GLViewWeb() = default;
    [[nodiscard]] bool init(const std::string& canvasSelector, int width, int height);

    std::string _selector;
    intptr_t _context = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    uint64_t _generation = 0;
};

}  // namespace orvanta::web
