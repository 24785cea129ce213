/*
 * Manages a GL framebuffer whose colour attachment is the texture of a sprite, with an optional
 * depth and stencil renderbuffer. Initialisation builds and clears it; begin() makes it the
 * renderer's target and end() gives the previous target back. The painted region travels with that
 * pair: begin() hands _painted to the renderer, end() stores what comes back and bounds the
 * texture with it. newImage() and readPixel() flush the render queue before reading. The stored
 * context generation guards later use, since GL names mean nothing in another context.
 */
#include "lace/scene/RenderTexture.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>
#include <vector>

#include "lace/base/Log.h"
#include "lace/platform/FileUtils.h"
#include "lace/platform/Image.h"
#include "lace/renderer/GLUtils.h"
#include "lace/renderer/Renderer.h"
#include "lace/renderer/Texture2D.h"
#include "lace/scene/Sprite.h"

namespace lace {

RenderTexture* RenderTexture::create(int width, int height, bool depthStencil) {
    auto* rt = new RenderTexture();
    if (!rt->initWithWidthAndHeight(width, height, depthStencil)) {
        rt->release();
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

// An open target is popped before destroy(), so that the renderer is not left drawing into a
// deleted framebuffer.
RenderTexture::~RenderTexture() {
    if (_begun) {
        logWarning("RenderTexture: destroyed between begin and end");
        Renderer::getInstance()->popTarget();
    }
    destroy();
    LACE_SAFE_RELEASE_NULL(_sprite);
}

// After a context change the old names are not deleted, because the new context may have given the
// same numbers to other objects. The framebuffer count still drops, matching the increment made at
// creation. Zeroing the names makes a second call do nothing.
void RenderTexture::destroy() {
    if (!_framebuffer) return;
    if (_generation == gl::contextGeneration()) {
        glDeleteFramebuffers(1, &_framebuffer);
        if (_depthStencil) glDeleteRenderbuffers(1, &_depthStencil);
    }
    gl::countFramebuffers(-1);
    _framebuffer = _depthStencil = 0;
}

// The size is checked before any GL object exists, so that failure has nothing to undo. Later
// failures release the texture and call destroy().
bool RenderTexture::initWithWidthAndHeight(int width, int height, bool depthStencil) {
    if (!Node::init()) return false;
    if (width <= 0 || height <= 0) {
        logWarning("RenderTexture: bad size %dx%d", width, height);
        return false;
    }
    auto* texture = new Texture2D();
    // Render textures hold premultiplied colour: blending a premultiplied source over
    // premultiplied contents with (ONE, ONE_MINUS_SRC_ALPHA) keeps them premultiplied.
    // No bytes to upload: the framebuffer is cleared below once it is complete.
    if (!texture->initWithData(nullptr, width, height, true)) {
        texture->release();
        return false;
    }
    // A render texture may be created while another framebuffer is the target, so the current
    // binding is remembered and put back below.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &_framebuffer);
    _generation = gl::contextGeneration();
    gl::countFramebuffers(1);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(),
                           0);
    // One packed renderbuffer serves both purposes. OpenGL ES 2.0 has no combined attachment
    // point, so it is attached once for depth and once for stencil.
    if (depthStencil) {
        glGenRenderbuffers(1, &_depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, _depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  _depthStencil);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  _depthStencil);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        // glClear obeys the scissor box and the colour mask. With either still in force, part of
        // the new texture would keep undefined contents.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The old binding returns before the status is acted on, so the failure path leaves it
    // restored too.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logWarning("RenderTexture: framebuffer %dx%d incomplete (0x%04X)", width, height, status);
        texture->release();
        destroy();
        return false;
    }
    _width = width;
    _height = height;
    _sprite = Sprite::createWithTexture(texture);
    // Drops the reference from new; from here the texture lives through the sprite.
    texture->release();
    if (!_sprite) {
        destroy();
        return false;
    }
    _sprite->retain();
    _sprite->getTexture()->setShownPixels(Rect());  // cleared above
    // Framebuffer rows run bottom-up; the sprite shows them the right way up.
    _sprite->setFlippedY(true);
    return true;
}

Texture2D* RenderTexture::getTexture() const {
    return _sprite ? _sprite->getTexture() : nullptr;
}

// Failure is reported only through _begun staying false, which is what callers have to test.
void RenderTexture::begin() {
    if (_begun) {
        logWarning("RenderTexture: begin while begun");
        return;
    }
    if (!_framebuffer || _generation != gl::contextGeneration()) {
        logWarning("RenderTexture: begin without a framebuffer of the current context");
        return;
    }
    // Passing _painted in lets the region carry on from earlier begin and end pairs instead of
    // starting empty, so a canvas painted in several goes is shown whole.
    Renderer::getInstance()->pushTarget(
        _framebuffer, _width, _height,
        Mat4::orthographic(0, static_cast<float>(_width), 0, static_cast<float>(_height), -1024,
                           1024),
        _painted);
    _begun = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    // Without this test a failed begin() would clear whatever target happens to be current.
    if (_begun) Renderer::getInstance()->clear(Color4F(r, g, b, a), Renderer::CLEAR_COLOR);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth, int stencil) {
    begin();
    if (!_begun) return;
    Renderer* renderer = Renderer::getInstance();
    renderer->clear(Color4F(r, g, b, a), Renderer::CLEAR_COLOR);
    // Depth and stencil are cleared directly through GL, and only when this texture has a buffer
    // for them; otherwise both arguments are ignored.
    if (_depthStencil) {
        glClearDepthf(depth);
        glClearStencil(stencil);
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
}

void RenderTexture::end() {
    if (!_begun) {
        logWarning("RenderTexture: end without begin");
        return;
    }
    _begun = false;
    _painted = Renderer::getInstance()->popTarget();
    if (Texture2D* texture = getTexture()) {
        // An enabled state of 30 x 40 pixels at (10, 20) becomes just that rectangle. A disabled
        // one becomes the empty rectangle, the same as after initialisation.
        texture->setShownPixels(_painted.enabled ? Rect(static_cast<float>(_painted.x),
                                                        static_cast<float>(_painted.y),
                                                        static_cast<float>(_painted.width),
                                                        static_cast<float>(_painted.height))
                                                 : Rect());
    }
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    if (_begun) end();
}

Image* RenderTexture::newImage() {
    if (!_framebuffer || _generation != gl::contextGeneration()) return nullptr;
    // What is queued for this texture must be in it before it is read.
    Renderer::getInstance()->render();
    // Four bytes per pixel; the cast comes first so that the product is computed in size_t and not
    // in int.
    std::vector<unsigned char> pixels(static_cast<size_t>(_width) * _height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR) {
        logWarning("RenderTexture: reading %dx%d pixels failed", _width, _height);
        return nullptr;
    }
    std::vector<unsigned char> upright(pixels.size());
    size_t row = static_cast<size_t>(_width) * 4;
    for (int y = 0; y < _height; ++y) {
        // GL returns the bottom row first. With a height of 3, output row 0 is copied from row 2,
        // row 1 from row 1 and row 2 from row 0.
        std::memcpy(&upright[static_cast<size_t>(y) * row],
                    &pixels[static_cast<size_t>(_height - 1 - y) * row], row);
    }
    auto* image = new Image();
    // The final true marks the bytes as premultiplied, which is how the framebuffer holds them.
    if (!image->initWithRawData(upright.data(), _width, _height, true)) {
        image->release();
        return nullptr;
    }
    return image;
}

// y counts upwards here but downwards in newImage(): with a height of 100, y = 99 is row 0 of the
// image. The colour comes back premultiplied, as stored.
Color4B RenderTexture::readPixel(int x, int y) {
    Color4B c(0, 0, 0, 0);
    if (x < 0 || y < 0 || x >= _width || y >= _height) return c;
    if (!_framebuffer || _generation != gl::contextGeneration()) return c;
    Renderer::getInstance()->render();
    unsigned char p[4] = {0, 0, 0, 0};
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return Color4B(p[0], p[1], p[2], p[3]);
}

bool RenderTexture::saveToFile(const std::string& fileName, bool isRGBA) {
    if (fileName.empty()) {
        logWarning("RenderTexture: saveToFile without a name");
        return false;
    }
    // A relative name is appended directly to the writable path, with no separator added in
    // between.
    std::string path = FileUtils::isAbsolutePath(fileName)
                           ? fileName
                           : FileUtils::getInstance()->getWritablePath() + fileName;
    Image* image = newImage();
    if (!image) {
        logWarning("RenderTexture: nothing to save as %s", path.c_str());
        return false;
    }
    // The flag is inverted because the image is told whether to drop alpha, whereas the caller
    // says whether to keep it.
    bool ok = image->saveToFile(path, !isRGBA);
    image->release();
    if (!ok) logWarning("RenderTexture: cannot save %s", path.c_str());
    return ok;
}

// The sprite is not added as a child, so it is visited by hand with this node's transform.
void RenderTexture::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (_sprite) _sprite->visit(renderer, transform, flags);
}

}  // namespace lace
