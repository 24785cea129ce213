#include "lace/renderer/Texture2D.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <vector>

#include "lace/base/Log.h"
#include "lace/platform/Image.h"
#include "lace/renderer/GLUtils.h"
#include "lace/renderer/TextureCache.h"

namespace lace {

namespace {

// The texel rectangle holding every texel that shows, one texel wider on each side
// (bilinear samples reach half a texel out), clipped to the picture. A straight texel
// shows when its alpha is above zero; a premultiplied one unless it is all zero, as a
// texel of alpha 0 with colour still adds light under (ONE, ...).
Rect alphaBounds(const unsigned char* rgba, int w, int h, bool premultiplied) {
    auto alpha = [&](int x, int y) {
        const unsigned char* p = rgba + (static_cast<size_t>(y) * w + x) * 4;
        return premultiplied ? (p[0] | p[1] | p[2] | p[3]) : p[3];
    };
    auto rowEmpty = [&](int y) {
        for (int x = 0; x < w; ++x)
            if (alpha(x, y)) return false;
        return true;
    };
    int top = 0;
    while (top < h && rowEmpty(top))
        ++top;
    if (top == h) return Rect();
    int bottom = h - 1;
    while (bottom > top && rowEmpty(bottom))
        --bottom;
    // Each row only needs looking at outside the columns already known to show.
    int left = w, right = -1;
    for (int y = top; y <= bottom; ++y) {
        int x = 0;
        while (x < left && !alpha(x, y))
            ++x;
        if (x < left) left = x;
        x = w - 1;
        while (x > right && !alpha(x, y))
            --x;
        if (x > right) right = x;
    }
    int x0 = std::max(0, left - 1), y0 = std::max(0, top - 1);
    int x1 = std::min(w, right + 2), y1 = std::min(h, bottom + 2);
    return Rect(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                static_cast<float>(y1 - y0));
}

// The longest run of whole rows in which every texel is opaque (alpha 255), less a texel at
// each side (a filtered sample there still reads only opaque texels); empty when none.
Rect opaqueBounds(const unsigned char* rgba, int w, int h) {
    int bestStart = 0, bestRows = 0, start = 0;
    for (int y = 0; y <= h; ++y) {
        bool opaque = y < h;
        for (int x = 0; opaque && x < w; ++x)
            opaque = rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] == 255;
        if (opaque) continue;
        if (y - start > bestRows) bestStart = start, bestRows = y - start;
        start = y + 1;
    }
    if (bestRows < 3 || w < 3) return Rect();
    return Rect(1, static_cast<float>(bestStart + 1), static_cast<float>(w - 2),
                static_cast<float>(bestRows - 2));
}

}  // namespace

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() {
    if (_loose) TextureCache::getInstance()->forgetLoose(this);
    destroy();
}

Texture2D* Texture2D::createWithImage(Image* image) {
    auto* t = new Texture2D();
    if (!t->initWithImage(image)) {
        t->release();
        return nullptr;
    }
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createWithImageFile(const std::string& path) {
    TextureCache* cache = TextureCache::getInstance();
    if (Texture2D* live = cache->findDecoded(path)) {
        live->retain();
        live->autorelease();
        return live;
    }
    // The decoded bytes go as soon as the texture has them.
    RefPtr<Image> image = adopt(new Image());
    if (!image->initWithImageFile(path)) return nullptr;
    Texture2D* texture = createWithImage(image.get());
    if (texture) cache->addLoose(texture, path);
    return texture;
}

Image* Texture2D::newImage() const {
    if (!isValid()) return nullptr;
    // What is queued may draw from this texture, never into it; it can be read at once.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _name, 0);
    std::vector<unsigned char> pixels(static_cast<size_t>(_pixelsWide) * _pixelsHigh * 4);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, _pixelsWide, _pixelsHigh, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        ok = glGetError() == GL_NO_ERROR;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &fbo);
    if (!ok) {
        log("Texture2D: reading %dx%d pixels failed", _pixelsWide, _pixelsHigh);
        return nullptr;
    }
    auto* image = new Image();
    if (!image->initWithRawData(pixels.data(), _pixelsWide, _pixelsHigh, _premultiplied)) {
        image->release();
        return nullptr;
    }
    return image;
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || !image->getData() || image->getWidth() <= 0 || image->getHeight() <= 0) {
        log("Texture2D: no picture to make a texture from%s%s", image ? ": " : "",
            image ? image->getFilePath().c_str() : "");
        return false;
    }
    if (!initWithData(image->getData(), image->getWidth(), image->getHeight(),
                      image->hasPremultipliedAlpha())) {
        return false;
    }
    _filePath = image->getFilePath();
    return true;
}

bool Texture2D::initWithData(const void* rgba, int pixelsWide, int pixelsHigh, bool premultiplied) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        log("Texture2D: bad size %dx%d", pixelsWide, pixelsHigh);
        return false;
    }
    if (!gl::hasContext()) {
        log("Texture2D: no GL context for a %dx%d texture", pixelsWide, pixelsHigh);
        return false;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (pixelsWide > maxSize || pixelsHigh > maxSize) {
        log("Texture2D: %dx%d is larger than the largest texture (%d)", pixelsWide, pixelsHigh,
            maxSize);
        return false;
    }
    destroy();
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &_name);
    _generation = gl::contextGeneration();
    gl::countTextures(1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelsWide, pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _premultiplied = premultiplied;
    _opaqueBounds =
        rgba ? opaqueBounds(static_cast<const unsigned char*>(rgba), pixelsWide, pixelsHigh)
             : Rect();
    _alphaBounds = rgba
                       ? alphaBounds(static_cast<const unsigned char*>(rgba), pixelsWide,
                                     pixelsHigh, premultiplied)
                       : Rect(0, 0, static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    applyFilter();
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        log("Texture2D: GL error 0x%04X making a %dx%d texture", err, pixelsWide, pixelsHigh);
        destroy();
        return false;
    }
    return true;
}

void Texture2D::destroy() {
    if (!_name) return;
    if (isValid()) glDeleteTextures(1, &_name);
    gl::countTextures(-1);
    _name = 0;
    _pixelsWide = _pixelsHigh = 0;
    _alphaBounds = Rect();
    _opaqueBounds = Rect();
}

bool Texture2D::isValid() const {
    return _name && _generation == gl::contextGeneration();
}

void Texture2D::applyFilter() {
    if (!isValid()) return;
    GLint filter = _antiAliased ? GL_LINEAR : GL_NEAREST;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void Texture2D::setAntiAliasTexParameters() {
    _antiAliased = true;
    applyFilter();
}

void Texture2D::setAliasTexParameters() {
    _antiAliased = false;
    applyFilter();
}

}  // namespace lace
