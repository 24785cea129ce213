#include "SpriteHelper.h"

lace::Sprite* SpriteHelper::spriteCreateWithNoCache(const char* path) {
    if (!path) return nullptr;
    std::string full = lace::FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) return nullptr;
    lace::RefPtr<lace::Image> image(new lace::Image());
    image->release();
    if (!image->initWithImageFile(path)) return nullptr;  // keeps the name as given
    lace::Texture2D* texture = lace::Texture2D::createWithImage(image.get());
    if (!texture) return nullptr;
    return lace::Sprite::createWithTexture(texture);
}
