#include "Favorites.h"

#include <dirent.h>

#include <cstring>

#include "FileUtility.h"
#include "codebase/core/platform/systemfunction/SystemBridge.h"

namespace {

std::string gameDir(const std::string& folder) {
    std::string storage = FileUtility::getStoragePath();
    // Without a storage path every folder would land at the root of the file system.
    if (storage.empty()) return "";
    return storage + "/" + folder;
}

bool endsWith(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The render texture read back upright and written without alpha.
bool saveUpright(lace::RenderTexture* texture, const std::string& path) {
    lace::RefPtr<lace::Image> image = lace::adopt(texture->newImage());
    return image && image->saveToFile(path, true);
}

}  // namespace

Favorites& Favorites::getInstance() {
    static Favorites instance;
    return instance;
}

std::string Favorites::favoriteDir(const std::string& folder) {
    std::string dir = gameDir(folder);
    return dir.empty() ? "" : dir + "/fav";
}

std::string Favorites::thumbnailDir(const std::string& folder) {
    std::string dir = favoriteDir(folder);
    return dir.empty() ? "" : dir + "/thumbnail";
}

bool Favorites::saveToFavorite(lace::RenderTexture* picture, const std::string& folder) {
    if (!picture) return false;
    const std::string base = gameDir(folder);
    if (base.empty()) {
        lace::log("saveToFavorite: the host gives no storage path; nothing saved");
        return false;
    }
    const std::string favDir = favoriteDir(folder), thumbDir = thumbnailDir(folder);
    for (const std::string& dir : {base, favDir, thumbDir})
        FileUtility::createDirectory(dir.c_str());

    const std::string name =
        SystemBridge::freePictureName({favDir, thumbDir}, lace::Clock::wallClockMs(), ".png");
    if (name.empty()) return false;
    const std::string picturePath = favDir + "/" + name;
    const std::string thumbPath = thumbDir + "/" + name;
    if (!saveUpright(picture, picturePath)) {
        lace::log("saveToFavorite: cannot write \"%s\"", picturePath.c_str());
        return false;
    }

    lace::Sprite* sprite = picture->getSprite();
    const int width = static_cast<int>(picture->getPixelsWide() * _thumbScale);
    const int height = static_cast<int>(picture->getPixelsHigh() * _thumbScale);
    lace::RenderTexture* thumbnail =
        sprite && width > 0 && height > 0 ? lace::RenderTexture::create(width, height) : nullptr;
    bool ok = false;
    if (thumbnail) {
        sprite->setAnchorPoint(lace::Vec2(0, 0));
        sprite->setPosition(0, 0);
        sprite->setScale(_thumbScale);
        thumbnail->begin();
        sprite->visit(lace::Director::getInstance()->getRenderer(), lace::Mat4(), 0);
        thumbnail->end();
        sprite->setScale(1);
        lace::Director::getInstance()->getRenderer()->render();
        ok = saveUpright(thumbnail, thumbPath);
    }
    if (!ok) {
        // A picture without its thumbnail would never be listed: it must not stay behind.
        lace::log("saveToFavorite: cannot write \"%s\"", thumbPath.c_str());
        lace::FileUtils::getInstance()->removeFile(picturePath);
    }
    return ok;
}

void Favorites::getFilesPathByDir(const std::string& dir, std::vector<std::string>& out) {
    if (!FileUtility::isDir(dir.c_str())) return;
    DIR* handle = ::opendir(dir.c_str());
    if (!handle) {
        lace::log("invalid path");
        return;
    }
    while (dirent* entry = ::readdir(handle)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string full = FileUtility::getFilePath(dir.c_str(), name.c_str());
        if (!FileUtility::isFile(full.c_str())) continue;
        if (name.size() >= 4 && (endsWith(name, ".png") || endsWith(name, ".jpg")))
            out.push_back(full);
    }
    ::closedir(handle);
}

void Favorites::obtainFavoritePaths(std::vector<std::string>& pictures,
                                          std::vector<std::string>& thumbnails,
                                          const std::string& folder) {
    const std::string favDir = favoriteDir(folder);
    if (favDir.empty()) return;
    std::vector<std::string> listed;
    getFilesPathByDir(thumbnailDir(folder), listed);
    for (const std::string& thumb : listed) {
        std::string picture =
            FileUtility::getFilePath(favDir.c_str(), thumb.substr(thumb.rfind('/') + 1).c_str());
        if (!FileUtility::isFile(picture.c_str())) continue;
        thumbnails.push_back(thumb);
        pictures.push_back(picture);
    }
}

void Favorites::deleteFile(const std::string& path) {
    FileUtility::removeDir(path);
}
