/*
 * Decodes a picture straight into a sprite of its own, after a path lookup that turns away null
 * and missing names.
 */
#include "SpriteHelper.h"

lace::Sprite* SpriteHelper::spriteCreateWithNoCache(const char* path) {
    if (!path) return nullptr;
    std::string full = lace::FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) return nullptr;
    lace::Texture2D* texture = lace::Texture2D::createWithImageFile(path);
    if (!texture) return nullptr;
    return lace::Sprite::createWithTexture(texture);
}
