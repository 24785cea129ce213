#include "Favorites.h"

#include <dirent.h>

#include <cstring>
#include <memory>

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

std::string favoritesIn(const std::string& gameDir) {
    return gameDir.empty() ? "" : gameDir + "/fav";
}

std::string thumbnailsIn(const std::string& gameDir) {
    return gameDir.empty() ? "" : gameDir + "/fav/thumbnail";
}

// The render texture read back upright (premultiplied, as drawn).
lace::RefPtr<lace::Image> readBack(lace::RenderTexture* texture) {
    return texture ? lace::adopt(texture->newImage()) : lace::RefPtr<lace::Image>();
}

}  // namespace

Favorites& Favorites::getInstance() {
    static Favorites instance;
    return instance;
}

std::string Favorites::favoriteDir(const std::string& folder) {
    return favoritesIn(gameDir(folder));
}

std::string Favorites::thumbnailDir(const std::string& folder) {
    return thumbnailsIn(gameDir(folder));
}

bool Favorites::saveToFavorite(lace::RenderTexture* picture, const std::string& folder) {
    bool saved = false;
    saveToFavorite(picture, folder, [&saved](bool ok) { saved = ok; });
    lace::Worker::finish();
    return saved;
}

void Favorites::saveToFavorite(lace::RenderTexture* picture, const std::string& folder,
                               std::function<void(bool)> done) {
    auto tell = [&done](bool ok) {
        if (done) done(ok);
    };
    if (!picture) return tell(false);
    const std::string base = gameDir(folder);
    if (base.empty()) {
        lace::log("saveToFavorite: the host gives no storage path; nothing saved");
        return tell(false);
    }

    // What needs GL is done here: both pictures drawn and read back. The rest (encoding,
    // the files) is the worker's, so the frame of the save is not held up.
    lace::RefPtr<lace::Image> full = readBack(picture);
    lace::RefPtr<lace::Image> small;
    lace::Sprite* sprite = picture->getSprite();
    const int width = static_cast<int>(picture->getPixelsWide() * _thumbScale);
    const int height = static_cast<int>(picture->getPixelsHigh() * _thumbScale);
    lace::RenderTexture* thumbnail =
        full && sprite && width > 0 && height > 0 ? lace::RenderTexture::create(width, height)
                                                  : nullptr;
    if (thumbnail) {
        sprite->setAnchorPoint(lace::Vec2(0, 0));
        sprite->setPosition(0, 0);
        sprite->setScale(_thumbScale);
        thumbnail->begin();
        sprite->visit(lace::Director::getInstance()->getRenderer(), lace::Mat4(), 0);
        thumbnail->end();
        sprite->setScale(1);
        lace::Director::getInstance()->getRenderer()->render();
        small = readBack(thumbnail);
    }
    // The clock is the main thread's (a headless run's is virtual).
    const int64_t stamp = lace::Clock::wallClockMs();
    auto result = std::make_shared<std::string>();  // the picture's path once kept
    lace::Worker::post(
        [full, small, base, stamp, result] {
            *result = write(full.get(), small.get(), base, stamp);
        },
        [this, result, done = std::move(done)] {
            if (!result->empty()) _saved.push_back(*result);
            if (done) done(!result->empty());
        });
}

std::string Favorites::write(const lace::Image* full, const lace::Image* small,
                             const std::string& base, int64_t clockMs) {
    const std::string favDir = favoritesIn(base), thumbDir = thumbnailsIn(base);
    // A folder missing makes its write below fail, which undoes what was written before it.
    for (const std::string& dir : {base, favDir, thumbDir})
        if (!FileUtility::createDirectory(dir.c_str()))
            lace::log("saveToFavorite: no folder \"%s\"", dir.c_str());

    // Both pictures are made first: the writes that follow are only file operations.
    std::vector<unsigned char> pictureBytes, thumbBytes;
    if (!full || !full->encode(".png", true, &pictureBytes)) {
        lace::log("saveToFavorite: cannot make the picture");
        return "";
    }
    if (!small || !small->encode(".png", true, &thumbBytes)) {
        lace::log("saveToFavorite: cannot make the thumbnail");
        return "";
    }

    // The thumbnail is staged first (written and synced under its temporary name), then the
    // picture takes its name, then the thumbnail takes its own. A kill before the picture
    // leaves only temporaries; a kill between the two leaves the picture beside the staged
    // thumbnail of a dead writer, which the next start's sweep takes as a half-kept favorite
    // and removes with it. The listing pairs a thumbnail with its picture, so nothing half
    // kept is ever shown. Each name is taken only while nothing has it: a second run on the
    // same storage, or anything else there, makes this save move on to the next number.
    lace::FileUtils* files = lace::FileUtils::getInstance();
    int64_t stamp = clockMs;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string name = SystemBridge::freePictureName({favDir, thumbDir}, stamp, ".png");
        if (name.empty()) return "";
        stamp = std::stoll(name) + 1;
        const std::string picturePath = favDir + "/" + name;
        const std::string thumbPath = thumbDir + "/" + name;
        lace::FileUtils::Staged staged;
        if (!files->stageDataToFile(thumbBytes.data(), thumbBytes.size(), thumbPath, &staged)) {
            lace::log("saveToFavorite: cannot write \"%s\"", thumbPath.c_str());
            return "";
        }
        const lace::FileUtils::Placed placed = files->writeDataToNewFile(pictureBytes, picturePath);
        if (placed != lace::FileUtils::Placed::Written) {
            files->discardStagedFile(&staged);
            if (placed == lace::FileUtils::Placed::Taken) continue;
            lace::log("saveToFavorite: cannot write \"%s\"", picturePath.c_str());
            return "";
        }
        const lace::FileUtils::Placed thumbPlaced = files->placeStagedFile(&staged, false);
        if (thumbPlaced == lace::FileUtils::Placed::Written) return picturePath;
        // A picture without its thumbnail would never be listed: it must not stay behind.
        if (!files->removeFile(picturePath))
            lace::log("saveToFavorite: \"%s\" stays behind without its thumbnail",
                      picturePath.c_str());
        if (thumbPlaced == lace::FileUtils::Placed::Taken) continue;
        lace::log("saveToFavorite: cannot write \"%s\"", thumbPath.c_str());
        return "";
    }
    lace::log("saveToFavorite: every name tried was taken");
    return "";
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
    if (!FileUtility::removeDir(path)) lace::log("Favorites: \"%s\" is not all removed", path.c_str());
}
