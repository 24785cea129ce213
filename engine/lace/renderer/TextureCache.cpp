#include "lace/renderer/TextureCache.h"

#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "lace/base/Log.h"
#include "lace/platform/FileUtils.h"
#include "lace/platform/Image.h"
#include "lace/renderer/Texture2D.h"

namespace lace {

namespace {

unsigned long g_decodes = 0;

// What the file is now: modification time in ns, size (-1 when it cannot be looked at),
// inode (a file renamed over it is another one).
struct Stamp {
    int64_t time = 0;
    int64_t size = -1;
    uint64_t inode = 0;
};

// A failed stat returns the default Stamp, whose size of -1 marks it as unusable. The seconds are
// widened to 64 bits before the multiplication, so 5 s and 250 ns become 5000000250 without
// overflow.
Stamp stampOf(const std::string& fullPath) {
    Stamp s;
    struct stat st;
    if (::stat(fullPath.c_str(), &st) != 0) return s;
    s.time = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.size = static_cast<int64_t>(st.st_size);
    s.inode = static_cast<uint64_t>(st.st_ino);
    return s;
}

// One spelling of a full path, however the search paths joined it.
std::string normalPath(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().string();
}

}  // namespace

bool TextureCache::loadPixelScales(const std::string& file) {
    _pixelScales.clear();
    FileUtils* files = FileUtils::getInstance();
    _pixelScalesRoot = files->getResourceRoot();
    _pixelScalesRead = true;
    if (!files->isFileExist(file)) {
        log("TextureCache: no pixel scales in \"%s\": every picture has one texel per unit",
            file.c_str());
        return false;
    }
    const std::string full = files->fullPathForFilename(file);
    const std::filesystem::path folder = std::filesystem::path(full).parent_path();
    for (const auto& [picture, value] : files->getValueMapFromFile(file)) {
        const std::string path = normalPath((folder / picture).string());
        const double scale = value.getType() == Value::Type::INTEGER ||
                                     value.getType() == Value::Type::DOUBLE
                                 ? value.asDouble()
                                 : 0;
        if (!(scale > 0) || !std::isfinite(scale)) {
            logWarning("TextureCache: %s gives \"%s\" no pixel scale above 0", file.c_str(),
                       picture.c_str());
            continue;
        }
        // Looked at, not opened: on the web a picture may still be on its way.
        if (!files->isFileExist(path)) {
            logWarning("TextureCache: %s names \"%s\", which is not there", file.c_str(),
                       picture.c_str());
            continue;
        }
        _pixelScales[path] = scale;
    }
    return true;
}

double TextureCache::pixelScaleFor(const std::string& fullPath) {
    FileUtils* files = FileUtils::getInstance();
    if (!_pixelScalesRead || _pixelScalesRoot != files->getResourceRoot()) {
        // A pack without finer pictures has no list: nothing to say. (Checked first, so the
        // load cannot fail.)
        const std::string& root = files->getResourceRoot();
        if (!root.empty() && files->isFileExist(root + kPixelScales)) {
            (void)loadPixelScales(root + kPixelScales);
        } else {
            _pixelScales.clear();
            _pixelScalesRoot = files->getResourceRoot();
            _pixelScalesRead = true;
        }
    }
    if (_pixelScales.empty()) return 1;
    auto it = _pixelScales.find(normalPath(fullPath));
    return it == _pixelScales.end() ? 1 : it->second;
}

unsigned long TextureCache::getDecodeCount() {
    return g_decodes;
}

// Records which file the texture came from and how that file looked. fileUnchanged compares
// against these fields and forgetLoose finds the list entry by _fileKey, so this has to run before
// either is used.
void TextureCache::stampFile(Texture2D* texture, const std::string& fullPath) {
    Stamp s = stampOf(fullPath);
    texture->_fileKey = fullPath;
    texture->_fileTime = s.time;
    texture->_fileSize = s.size;
    texture->_fileInode = s.inode;
}

// The test for a size of at least 0 comes first because two failed looks give equal stamps (0, -1,
// 0); without it a file missing both times would count as unchanged.
bool TextureCache::fileUnchanged(const Texture2D* texture) {
    Stamp s = stampOf(texture->_fileKey);
    return texture->_fileSize >= 0 && s.size == texture->_fileSize &&
           s.time == texture->_fileTime && s.inode == texture->_fileInode;
}

// Gives back a borrowed pointer; no reference is added here.
Texture2D* TextureCache::findDecoded(const std::string& name) {
    // A name that resolves to nothing is no error here: the decode that follows says so.
    if (name.empty() || !FileUtils::getInstance()->isFileExist(name)) return nullptr;
    std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    // The held map is asked first. When its entry has another name, is invalid or is out of date,
    // the one-off list still gets its turn, since both can have an entry for the same path.
    for (auto* list : {&_textures, &_loose}) {
        auto it = list->find(full);
        if (it == list->end()) continue;
        Texture2D* t = it->second;
        // Shared only under the same name: the name is what a sprite reports.
        if (t->getFilePath() == name && t->isValid() && fileUnchanged(t)) return t;
    }
    return nullptr;
}

// Registers a one-off texture without retaining it. The decode is counted first, so it counts even
// when the name resolves to no file and no entry is made.
void TextureCache::addLoose(Texture2D* texture, const std::string& name) {
    ++g_decodes;
    if (!FileUtils::getInstance()->isFileExist(name)) return;
    std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    // One path has one entry. The texture that held it before loses its mark, as the list no
    // longer points to it.
    if (auto it = _loose.find(full); it != _loose.end()) it->second->_loose = false;
    stampFile(texture, full);
    texture->_loose = true;
    _loose[full] = texture;
}

void TextureCache::forgetLoose(Texture2D* texture) {
    auto it = _loose.find(texture->_fileKey);
    // The pointer is compared as well as the key: a newer texture of the same file may have taken
    // the entry over, and erasing by path alone would drop that one.
    if (it != _loose.end() && it->second == texture) _loose.erase(it);
    texture->_loose = false;
}

TextureCache* TextureCache::getInstance() {
    // Never destroyed: a texture let go during the exit still finds it.
    static auto* cache = new TextureCache();
    return cache;
}

// Turns a name into the key to search with. An exact key wins before FileUtils is asked, because
// images added directly can have keys that are no file names. A name that resolves to nothing
// comes back unchanged and simply matches no entry.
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
    // A one-off texture of the file, still alive and current: the cache takes it over.
    if (auto it = _loose.find(full); it != _loose.end()) {
        Texture2D* live = it->second;
        if (live->getFilePath() == path && live->isValid() && fileUnchanged(live)) {
            _loose.erase(it);
            live->_loose = false;
            live->retain();
            _textures[full] = live;
            return live;
        }
    }
    auto* image = new Image();
    Texture2D* texture = nullptr;
    if (image->initWithImageFile(full)) {
        ++g_decodes;
        texture = new Texture2D();
        // Before the texels: the parts it is drawn in are chosen in design units.
        if (double scale = pixelScaleFor(full); scale != 1) texture->setPixelScale(scale);
        if (texture->initWithImage(image)) {
            // As the game named it: that is what a sprite's describe reports.
            texture->setFilePath(path);
            stampFile(texture, full);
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

// When the key is taken, the cached texture comes back and the image is not looked at. The image
// stays the caller's, and textures made here get no file stamp and do not raise the decode count.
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

// Searches by value, since the caller has no key, and goes through the whole map so that no entry
// for this texture is left behind.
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
        // A count of 1 is the cache's own reference, so nobody else uses the texture. One-off
        // textures are not in this map and are not touched.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // The map is emptied before the first release, so code that reaches back into the cache while
    // a texture goes away finds no entries instead of a map being walked.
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
