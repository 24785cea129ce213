#include "lace/renderer/Texture2D.h"

#include <GLES2/gl2.h>

#include "lace/base/Log.h"
#include "lace/platform/Image.h"
#include "lace/renderer/GLUtils.h"

namespace lace {

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() {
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
    // The decoded bytes go as soon as the texture has them.
    RefPtr<Image> image = adopt(new Image());
    if (!image->initWithImageFile(path)) return nullptr;
    return createWithImage(image.get());
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || !image->getData() || image->getWidth() <= 0 || image->getHeight() <= 0) {
        logWarning("Texture2D: no picture to make a texture from%s%s", image ? ": " : "",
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
        logWarning("Texture2D: bad size %dx%d", pixelsWide, pixelsHigh);
        return false;
    }
    if (!gl::hasContext()) {
        logWarning("Texture2D: no GL context for a %dx%d texture", pixelsWide, pixelsHigh);
        return false;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (pixelsWide > maxSize || pixelsHigh > maxSize) {
        logWarning("Texture2D: %dx%d is larger than the largest texture (%d)", pixelsWide,
                   pixelsHigh, maxSize);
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
    applyFilter();
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        logWarning("Texture2D: GL error 0x%04X making a %dx%d texture", err, pixelsWide,
                   pixelsHigh);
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
