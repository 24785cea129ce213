#include "lace/renderer/TextureCache.h"

#include "lace/base/Log.h"
#include "lace/platform/FileUtils.h"
#include "lace/platform/Image.h"
#include "lace/renderer/Texture2D.h"

namespace lace {

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

std::string TextureCache::keyFor(const std::string& name) const {
    if (name.empty()) return name;
    if (_textures.count(name)) return name;
    // A lookup of something never loaded is no error: no "not found" line for it.
    if (!FileUtils::getInstance()->isFileExist(name)) return name;
    std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    return full.empty() ? name : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        logWarning("TextureCache: empty picture name");
        return nullptr;
    }
    if (auto it = _textures.find(path); it != _textures.end()) return it->second;
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        logWarning("TextureCache: picture not found: %s", path.c_str());
        return nullptr;
    }
    if (auto it = _textures.find(full); it != _textures.end()) return it->second;
    auto* image = new Image();
    Texture2D* texture = nullptr;
    if (image->initWithImageFile(full)) {
        texture = new Texture2D();
        if (texture->initWithImage(image)) {
            // As the game named it: that is what a sprite's describe reports.
            texture->setFilePath(path);
            _textures[full] = texture;
        } else {
            texture->release();
            texture = nullptr;
        }
    } else {
        logWarning("TextureCache: cannot decode picture: %s", path.c_str());
    }
    image->release();
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image) return nullptr;
    if (!key.empty()) {
        if (auto it = _textures.find(key); it != _textures.end()) return it->second;
    }
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    if (key.empty()) {
        // Nothing to find it by: the caller gets the only reference, autoreleased.
        texture->autorelease();
        return texture;
    }
    _textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(keyFor(key));
    return it == _textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second == texture) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = _textures.find(keyFor(key));
    if (it == _textures.end()) return;
    it->second->release();
    _textures.erase(it);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    auto textures = std::move(_textures);
    _textures.clear();
    for (auto& [key, texture] : textures)
        texture->release();
}

std::string TextureCache::getCachedTextureInfo() const {
    std::string out;
    for (const auto& [key, texture] : _textures) {
        out += "\"" + key + "\" rc=" + std::to_string(texture->getReferenceCount()) + " " +
               std::to_string(texture->getPixelsWide()) + "x" +
               std::to_string(texture->getPixelsHigh()) + "\n";
    }
    return out;
}

}  // namespace lace
