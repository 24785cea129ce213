/*
 * Creates, empties and inspects folders through POSIX calls, leaving the deletion of single files
 * to the engine. The type checks look at the entry itself, and the recursive removal relies on
 * that to stay inside the tree it was given.
 */
#include "FileUtility.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "codebase/core/platform/systemfunction/SystemBridge.h"
#include "lace/lace.h"

bool FileUtility::createDirectory(const char* path) {
    if (!path || !*path) return false;
    // The process's mask is left alone: the folder gets what the user allows, never
    // world-writable behind the user's back.
    if (::mkdir(path, 0777) == 0) return true;
    // The name may belong to a file or a link, so an existing entry counts only if it is a real
    // directory.
    if (errno == EEXIST) return isDir(path);
    lace::log("FileUtility: cannot create \"%s\": %s", path, std::strerror(errno));
    return false;
}

std::string FileUtility::getStoragePath() {
    return SystemBridge::getSDCardPath();
}

bool FileUtility::removeDir(const std::string& path) {
    if (isFile(path.c_str())) return lace::FileUtils::getInstance()->removeFile(path);
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return false;
    // One failure does not end the loop: the remaining entries are still removed, and the result
    // reports false.
    bool removed = true;
    while (dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        std::string full = getFilePath(path.c_str(), entry->d_name);
        if (isDir(full.c_str())) {
            // The recursive call only empties the subfolder, so rmdir must follow, and only once
            // it is empty.
            if (!removeDir(full) || ::rmdir(full.c_str()) != 0) removed = false;
        } else if (!lace::FileUtils::getInstance()->removeFile(full)) {
            // Files and symbolic links alike: a link is removed, never followed.
            removed = false;
        }
    }
    ::closedir(dir);
    return removed;
}

std::string FileUtility::getFilePath(const char* dir, const char* name) {
    std::string out = dir ? dir : "";
    // A null or empty dir also gets the slash, giving "/name".
    if (out.empty() || out.back() != '/') out += '/';
    out += name ? name : "";
    return out;
}

bool FileUtility::isDir(const char* path) {
    struct stat st;
    return path && ::lstat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtility::isFile(const char* path) {
    struct stat st;
    return path && ::lstat(path, &st) == 0 && S_ISREG(st.st_mode);
}
