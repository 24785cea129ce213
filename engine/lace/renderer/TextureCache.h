// Textures by name, decoded once. Keys are full paths for files added by name
// (so "a.png" and the path it resolves to are one entry) and the given key for
// images added directly.
//
// The cache holds one reference to each texture. removeUnusedTextures frees
// every texture only the cache holds; a texture made outside the cache has
// no entry and dies with its last user.
//
// A picture file is decoded once while a texture of it lives: the cache also
// lists (without holding them) the one-off textures Texture2D::createWithImageFile
// made, and either kind serves a later request for the same file under the same
// name, as long as the file is unchanged (its time and size as when decoded).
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
    [[nodiscard]] Texture2D* addImage(const std::string& path);
    // A texture of the image under key (the cached one if key exists already).
    [[nodiscard]] Texture2D* addImage(Image* image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeUnusedTextures();
    void removeAllTextures();

    // The pixel scales of a pack whose pictures are drawn finer than one texel per design unit:
    // a property list (a dictionary from a picture's path, relative to the list's own folder,
    // to its texels per design unit). Every texture made from one of those files from now on
    // takes its scale; the list loaded before is forgotten. A pack's own list is kPixelScales at
    // its root, read without asking whenever the resource root is a new one (none there: every
    // picture one texel a unit). False and a log line when the list is missing; an entry that
    // names no file or gives no number above 0 is left out with a warning.
    static constexpr const char* kPixelScales = "pixelscales.plist";
    [[nodiscard]] bool loadPixelScales(const std::string& file);
    // The scale for a picture file by its full path: 1 unless the list names it.
    double pixelScaleFor(const std::string& fullPath);

    size_t getTextureCount() const { return _textures.size(); }
    std::string getCachedTextureInfo() const;

    // How many picture files were decoded into textures (cached or one-off) since start.
    static unsigned long getDecodeCount();

private:
    friend class Texture2D;
    TextureCache() = default;
    std::string keyFor(const std::string& name) const;
    // A texture of the file named so, decoded already and still matching the file; null when
    // there is none.
    Texture2D* findDecoded(const std::string& name);
    void addLoose(Texture2D* texture, const std::string& name);
    void forgetLoose(Texture2D* texture);
    static void stampFile(Texture2D* texture, const std::string& fullPath);
    static bool fileUnchanged(const Texture2D* texture);

    std::map<std::string, Texture2D*> _textures;
    std::map<std::string, Texture2D*> _loose;  // by full path, not held
    std::map<std::string, double> _pixelScales;  // by normalised full path
    std::string _pixelScalesRoot;                // the resource root they were read for
    bool _pixelScalesRead = false;
};

}  // namespace lace
