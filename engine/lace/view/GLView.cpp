/*
 * Fits a fixed design area onto a frame of any size and converts between the two, so scenes can
 * work in design units. The scale is worked out whenever either size changes, and the visible
 * area, the viewport and touch conversion are derived from it on demand. The rest handles the GL
 * side: making the view current, reading the frame back, dropping shared GL objects and finishing
 * a screen framebuffer.
 */
#include "lace/view/GLView.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "lace/base/Log.h"
#include "lace/platform/Image.h"
#include "lace/renderer/GLProgramCache.h"
#include "lace/renderer/GLProgramState.h"
#include "lace/renderer/GLUtils.h"
#include "lace/renderer/Renderer.h"

namespace lace {

GLView::~GLView() {
    forgetCurrent();
}

// Null when no screen is current, and also when the current one is not a GLView.
GLView* GLView::getCurrent() {
    return dynamic_cast<GLView*>(RenderScreen::getCurrent());
}

void GLView::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    updateFit();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    _designSize = Size(width, height);
    _policy = policy;
    updateFit();
}

// Takes the larger ratio, so the design area covers the whole frame and its excess is cropped
// evenly. A 1080x1920 frame with a 768x1024 design has ratios 1.40625 and 1.875, so the scale is
// 1.875. Until both sizes are set it is 1, which keeps the divisions below valid.
void GLView::updateFit() {
    if (_designSize.width <= 0 || _designSize.height <= 0 || _frameSize.width <= 0 ||
        _frameSize.height <= 0) {
        _scale = 1.0f;
        return;
    }
    _scale = std::max(_frameSize.width / _designSize.width, _frameSize.height / _designSize.height);
}

Size GLView::getVisibleSize() const {
    if (_designSize.width <= 0 || _designSize.height <= 0) return _frameSize;
    return Size(_frameSize.width / _scale, _frameSize.height / _scale);
}

// The crop on the left and bottom, in design units: in the example above 576 of 768 units are
// visible across, so the origin is (96, 0).
Vec2 GLView::getVisibleOrigin() const {
    if (_designSize.width <= 0 || _designSize.height <= 0) return Vec2::ZERO;
    Size visible = getVisibleSize();
    return Vec2((_designSize.width - visible.width) / 2, (_designSize.height - visible.height) / 2);
}

// The whole design area in frame pixels; it may reach past the frame. The same example gives x =
// -180 and a width of 1440.
Rect GLView::getViewportRect() const {
    if (_designSize.width <= 0 || _designSize.height <= 0) return Rect(Vec2::ZERO, _frameSize);
    float w = _designSize.width * _scale, h = _designSize.height * _scale;
    return Rect((_frameSize.width - w) / 2, (_frameSize.height - h) / 2, w, h);
}

// Screen y runs down from the top and scene y up from the bottom, hence the flip. The frame's
// centre (540, 960) becomes (384, 512), the centre of the design.
Vec2 GLView::screenToScene(const Vec2& p) const {
    Vec2 origin = getVisibleOrigin();
    return Vec2(origin.x + p.x / _scale, origin.y + (_frameSize.height - p.y) / _scale);
}

void GLView::makeCurrent() {
    // If the context cannot be made current, the previous current screen stays.
    if (makeContextCurrent()) setCurrent(this);
}

bool GLView::readFramePixels(Image* image) {
    if (!image || !isOpen() || !makeContextCurrent()) return false;
    // Draws what is still queued, so that the picture includes it.
    Renderer::getInstance()->render();
    int w = static_cast<int>(_frameSize.width), h = static_cast<int>(_frameSize.height);
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, getScreenFramebuffer());
    // Rows without padding, as the w * h * 4 buffer expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR) {
        logWarning("GLView: reading the frame failed");
        return false;
    }
    // GL rows run bottom-up; an image's run top-down.
    std::vector<unsigned char> upright(pixels.size());
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        // With three rows, row 0 is taken from GL row 2.
        std::memcpy(&upright[static_cast<size_t>(y) * row],
                    &pixels[static_cast<size_t>(h - 1 - y) * row], row);
    }
    return image->initWithRawData(upright.data(), w, h, true);
}

// These are shared by the whole process, so the call affects more than this view.
void GLView::releaseEngineGLObjects() {
    Renderer::getInstance()->contextLost();
    GLProgramState::removeSharedStates();
    GLProgramCache::getInstance()->removeAllPrograms();
}

void GLView::forgetCurrent() {
    // Another view that has become current since is left alone.
    if (RenderScreen::getCurrent() == this) setCurrent(nullptr);
}

// Adds depth and stencil to the framebuffer bound by the caller, then clears it. The caller owns
// the new renderbuffers, also when the returned status is not complete. stencilBuffer is written
// only when depth and stencil need separate buffers, so set it beforehand. One of the new
// renderbuffers is left bound.
uint32_t GLView::completeScreenFramebuffer(int width, int height, uint32_t* depthStencilBuffer,
                                           uint32_t* stencilBuffer) {
    glGenRenderbuffers(1, depthStencilBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, *depthStencilBuffer);
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (gl::hasExtension(ext, "GL_OES_packed_depth_stencil")) {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  *depthStencilBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  *depthStencilBuffer);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  *depthStencilBuffer);
        glGenRenderbuffers(1, stencilBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, *stencilBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  *stencilBuffer);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) return status;
    // New storage has undefined contents, so all three buffers are cleared before first use.
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return status;
}

}  // namespace lace
