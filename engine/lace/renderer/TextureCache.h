// Textures by name, decoded once. Keys are full paths for files added by name
// (so "a.png" and the path it resolves to are one entry) and the given key for
// images added directly.
//
// The cache holds one reference to each texture. removeUnusedTextures frees
// every texture only the cache holds; a texture made outside the cache has
// no entry and dies with its last user.
#pragma once

#include <map>
#include <string>

#include "lace/base/Ref.h"

namespace lace {

class Image;
class Texture2D;

class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture of a picture file, resolved through FileUtils and decoded on first use;
    // null and a log line when the file is missing or broken. Not autoreleased: the cache
    // holds it; retain it to keep it past a purge.
    Texture2D* addImage(const std::string& path);
    // A texture of the image under key (the cached one if key exists already).
    Texture2D* addImage(Image* image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeUnusedTextures();
    void removeAllTextures();

    size_t getTextureCount() const { return _textures.size(); }
    std::string getCachedTextureInfo() const;

private:
    TextureCache() = default;
    std::string keyFor(const std::string& name) const;

    std::map<std::string, Texture2D*> _textures;
};

}  // namespace lace
