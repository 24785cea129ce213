#include "codebase/core/platform/systemfunction/SystemBridge.h"

#include <cinttypes>
#include <cstdio>

#include "FileUtility.h"
#include "codebase/core/platform/systemfunction/SystemFunctionManager.h"
#include "lace/lace.h"

namespace {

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
    // The name keeps the wrapping 32-bit millisecond value; a taken name (a second save in
    // the same millisecond, or one after the wrap) moves on to the next free number.
    uint32_t stamp = static_cast<uint32_t>(clockMs);
    for (uint32_t tries = 0; tries < 100000; ++tries, ++stamp) {
        char name[32];
        std::snprintf(name, sizeof name, "%ld%s", static_cast<long>(static_cast<int32_t>(stamp)),
                      extension);
        bool taken = false;
        for (const std::string& dir : dirs) {
            std::string path = FileUtility::getFilePath(dir.c_str(), name);
            taken = taken || FileUtility::isFile(path.c_str()) || FileUtility::isDir(path.c_str());
        }
        if (!taken) return name;
    }
    return "";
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
    FileUtility::createDirectory(dir.c_str());
    std::string name = freePictureName(dir, lace::Clock::wallClockMs(), ".jpg");
    std::string path = dir + "/" + name;
    bool ok = image && !name.empty() && image->saveToFile(path, true);
    if (!ok) lace::log("saveToAlbum: cannot write \"%s\"", path.c_str());
    if (done) done(ok);
    refreshDCIM(path);
}
