#include "InitBgImage.h"

InitBgImage& InitBgImage::getInstance() {
    static InitBgImage instance;
    return instance;
}

lace::Texture2D* InitBgImage::createBgTextureUncached(const char* path) {
    // Despite the name the texture is cached, as it always was; the two calls are one.
    return addBgImage(path);
}

lace::Texture2D* InitBgImage::addBgImage(const char* path) {
    if (!path) return nullptr;
    return lace::TextureCache::getInstance()->addImage(path);
}
