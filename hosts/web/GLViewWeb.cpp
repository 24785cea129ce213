/*
 * Opens a WebGL 1 context on a page canvas and keeps the engine's record of GL contexts in step
 * with it. create runs init, which sizes the canvas, makes the context and announces it; end
 * undoes this and also runs from the destructor. A zero _context means closed, and makes end and
 * makeContextCurrent return at once.
 */
#include "web/GLViewWeb.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include "lace/base/Log.h"
#include "lace/renderer/GLUtils.h"

namespace orvanta::web {

GLViewWeb* GLViewWeb::create(const std::string& canvasSelector, int width, int height) {
    auto* view = new GLViewWeb();
    if (!view->init(canvasSelector, width, height)) {
        view->release();
        return nullptr;
    }
    // The pool now holds the only reference, so a caller that keeps the view must retain it.
    view->autorelease();
    return view;
}

GLViewWeb::~GLViewWeb() {
    end();
}

bool GLViewWeb::init(const std::string& canvasSelector, int width, int height) {
    if (width <= 0 || height <= 0) {
        lace::log("GLViewWeb: bad frame size %dx%d", width, height);
        return false;
    }
    _selector = canvasSelector;
    emscripten_set_canvas_element_size(_selector.c_str(), width, height);
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_TRUE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_TRUE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(_selector.c_str(), &attributes);
    if (context <= 0) {
        lace::log("GLViewWeb: this browser gives no WebGL 1 context (error %d)",
                  static_cast<int>(context));
        return false;
    }
    _context = context;
    // Must come before makeContextCurrent, which hands _generation back to the engine.
    lace::gl::contextCreated(&_generation);
    if (!makeContextCurrent()) {
        end();
        return false;
    }
    GLView::setFrameSize(static_cast<float>(width), static_cast<float>(height));
    makeCurrent();
    return true;
}

void GLViewWeb::resizeFrame(int width, int height) {
    if (!isOpen() || width <= 0 || height <= 0) return;
    lace::Size now = getFrameSize();
    // Setting a canvas's size clears it even when nothing changes, so an equal size returns early.
    if (now.width == width && now.height == height) return;
    emscripten_set_canvas_element_size(_selector.c_str(), width, height);
    GLView::setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

bool GLViewWeb::makeContextCurrent() {
    if (!_context) return false;
    if (emscripten_webgl_make_context_current(_context) != EMSCRIPTEN_RESULT_SUCCESS) {
        lace::log("GLViewWeb: cannot make the WebGL context current");
        return false;
    }
    lace::gl::contextMadeCurrent(_generation);
    return true;
}

void GLViewWeb::end() {
    if (!_context) return;
    // GL objects can be deleted only while their context is current, so this comes before the
    // context is destroyed.
    if (makeContextCurrent()) releaseEngineGLObjects();
    emscripten_webgl_destroy_context(_context);
    _context = 0;
    lace::gl::contextLost(_generation);
    forgetCurrent();
}

}  // namespace orvanta::web
