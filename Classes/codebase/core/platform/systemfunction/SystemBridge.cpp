#include "codebase/core/platform/systemfunction/SystemBridge.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <memory>

#include "FileUtility.h"
#include "codebase/core/platform/systemfunction/SystemFunctionManager.h"
#include "lace/lace.h"

namespace {

std::vector<std::string>& albumCopies() {
    static std::vector<std::string> copies;
    return copies;
}

void failed(const char* operation) {
    lace::log("SystemFunctionManager::%s() failed!", operation);
}

}  // namespace

std::string SystemBridge::getSDCardPath() {
    std::string path;
    if (!SystemFunctionManager::with([&](SystemFunctionManager& m) { path = m.getSdCardPath(); }))
        failed("getSdCardPath");
    return path;
}

void SystemBridge::refreshDCIM(const std::string& path) {
    if (!SystemFunctionManager::with([&](SystemFunctionManager& m) { m.refreshDCIM(path); }))
        failed("refreshDCIM");
}

void SystemBridge::showMoreGame() {
    if (!SystemFunctionManager::with([](SystemFunctionManager& m) { m.showMoreGame(); }))
        failed("showMoreGame");
}

bool SystemBridge::hasMoreGames() {
    bool has = false;
    // Without a bridge there are none to show.
    if (!SystemFunctionManager::with([&](SystemFunctionManager& m) { has = m.hasMoreGames(); }))
        return false;
    return has;
}

void SystemBridge::showNewsPopup(int /*mode*/) {
    if (!SystemFunctionManager::with([](SystemFunctionManager& m) { m.showNewsPopup(); }))
        failed("showNewsPopup");
}

std::string SystemBridge::freePictureName(const std::string& dir, int64_t clockMs,
                                              const char* extension) {
    return freePictureName(std::vector<std::string>{dir}, clockMs, extension);
}

std::string SystemBridge::freePictureName(const std::vector<std::string>& dirs, int64_t clockMs,
                                              const char* extension) {
    // The name keeps the wrapping 32-bit millisecond value, as a number without a sign: a
    // name beginning with a minus reads as an option to every shell tool. A taken name (a
    // second save in the same millisecond, or one after the wrap) moves on to the next free
    // number. Anything of that name is taken: a file, a folder, a link, a FIFO.
    uint32_t stamp = static_cast<uint32_t>(clockMs);
    for (uint32_t tries = 0; tries < 100000; ++tries, ++stamp) {
        char name[32];
        std::snprintf(name, sizeof name, "%" PRIu32 "%s", stamp, extension);
        bool taken = false;
        for (const std::string& dir : dirs) {
            std::string path = FileUtility::getFilePath(dir.c_str(), name);
            struct stat st;
            taken = taken || ::lstat(path.c_str(), &st) == 0;
        }
        if (!taken) return name;
    }
    return "";
}

const std::vector<std::string>& SystemBridge::getAlbumCopies() {
    return albumCopies();
}

void SystemBridge::saveToAlbum(lace::Image* image, const std::function<void(bool)>& done,
                                   const std::string& folder) {
    std::string storage = getSDCardPath();
    if (storage.empty()) {
        // Without a storage path the folder would land at the root of the file system.
        lace::log("saveToAlbum: the host gives no storage path; nothing saved");
        if (done) done(false);
        return;
    }
    std::string dir = storage + "/" + folder;
    // The clock is the main thread's (a headless run's is virtual); the picture is held
    // until the worker is through with it.
    const int64_t clockMs = lace::Clock::wallClockMs();
    lace::RefPtr<lace::Image> picture(image);
    auto path = std::make_shared<std::string>(dir + "/");
    auto ok = std::make_shared<bool>(false);
    auto noFolder = std::make_shared<bool>(false);
    lace::Worker::post(
        [picture, dir, clockMs, path, ok, noFolder] {
            if (!FileUtility::createDirectory(dir.c_str())) {
                lace::log("saveToAlbum: no folder \"%s\"; nothing saved", dir.c_str());
                *noFolder = true;
                return;
            }
            // The name is taken only while nothing has it, so a second run saving into the
            // same storage moves on to the next number rather than replacing this one.
            std::vector<unsigned char> bytes;
            bool encoded = picture && picture->encode(".jpg", true, &bytes);
            int64_t stamp = clockMs;
            lace::FileUtils::Placed placed = lace::FileUtils::Placed::Failed;
            for (int attempt = 0; encoded && attempt < 16; ++attempt) {
                std::string name = freePictureName(dir, stamp, ".jpg");
                if (name.empty()) break;
                stamp = std::stoll(name) + 1;
                *path = dir + "/" + name;
                placed = lace::FileUtils::getInstance()->writeDataToNewFile(bytes, *path);
                if (placed != lace::FileUtils::Placed::Taken) break;
            }
            *ok = placed == lace::FileUtils::Placed::Written;
            if (!*ok) lace::log("saveToAlbum: cannot write \"%s\"", path->c_str());
        },
        [path, ok, noFolder, done] {
            if (*noFolder) {
                if (done) done(false);
                return;
            }
            if (*ok) albumCopies().push_back(*path);
            if (done) done(*ok);
            // The host's media index is told on the main thread (a device's bridge needs it).
            refreshDCIM(*path);
        });
}
