/*
 * Answers the game's host requests on a desktop: one returns the storage folder, the others just
 * leave a log line and a trace row.
 */
#include "desktop/bridges/SystemFunctionManager_Desktop.h"

#include "lace/lace.h"

namespace {

void hostRow(const char* op) {
    lace::Trace::Row("host").str("op", op).emit();
}

}  // namespace

std::string SystemFunctionManager_Desktop::getSdCardPath() {
    // "/data//" comes back as "/data", but a lone "/" is kept.
    std::string root = lace::FileUtils::getInstance()->getStorageRoot();
    // The game adds its own "/" before a folder name.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root;
}

void SystemFunctionManager_Desktop::refreshDCIM(const std::string& path) {
    std::string dir, relative;
    // A path that is not in storage is reported as given, one inside it relative to the storage
    // root.
    if (!lace::FileUtils::getInstance()->classifyPath(path, &dir, &relative) || dir != "storage")
        relative = path;
    lace::log("host: refreshDCIM %s", relative.c_str());
    lace::Trace::Row("host").str("op", "refreshDCIM").str("path", relative).emit();
}

void SystemFunctionManager_Desktop::showMoreGame() {
    lace::log("host: showMoreGame");
    hostRow("showMoreGame");
}

void SystemFunctionManager_Desktop::showNewsPopup() {
    lace::log("host: newsPopup");
    hostRow("newsPopup");
}
