/*
 * Claims the data folder with an exclusive flock, then clears leftover temporary files through
 * FileUtils. setUpFolders takes the lock before it sweeps, so a second run on the same data folder
 * is refused before it removes anything.
 */
#include "runner/Folders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "lace/lace.h"

namespace orvanta {

bool lockDataFolder(const std::string& dir, std::string* error) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;  // the folder checks that follow say what is wrong
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;  // held until the process ends
    // errno is saved first because close may overwrite it. Only EWOULDBLOCK means another holder.
    bool taken = errno == EWOULDBLOCK;
    ::close(fd);
    if (!taken) return true;
    if (error) *error = "data folder '" + dir + "' is in use by another orvanta run";
    return false;
}

int sweepStaleTempFiles(const std::string& dataDir, const std::string& storageDir) {
    auto* files = lace::FileUtils::getInstance();
    int removed = files->removeStaleTempFilesIn(dataDir);
    for (const char* folder : kStorageFolders) {
        std::string path = storageDir + "/" + folder;
        // The error_code overload returns false for a missing folder instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) removed += files->removeStaleTempFilesIn(path);
    }
    if (removed > 0)
        lace::log("orvanta: removed %d temporary file(s) that interrupted writes left", removed);
    return removed;
}

}  // namespace orvanta
