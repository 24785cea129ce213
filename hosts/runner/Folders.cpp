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
    bool taken = errno == EWOULDBLOCK;
    ::close(fd);
    if (!taken) return true;
    if (error) *error = "data folder '" + dir + "' is in use by another orvanta run";
    return false;
}

bool isGamePictureName(const std::string& name, const char* extension) {
    const std::string ext = extension;
    if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
        return false;
    const std::string stamp = name.substr(0, name.size() - ext.size());
    const size_t from = stamp[0] == '-' ? 1 : 0;
    // At most ten digits: a 32-bit value, signed or not.
    if (stamp.size() == from || stamp.size() - from > 10) return false;
    for (size_t i = from; i < stamp.size(); ++i)
        if (stamp[i] < '0' || stamp[i] > '9') return false;
    return true;
}

int sweepStaleTempFiles(const std::string& dataDir, const std::string& storageDir) {
    auto* files = lace::FileUtils::getInstance();
    int removed = files->removeStaleTempFilesIn(dataDir);
    for (const StorageFolder& folder : kStorageFolders) {
        std::string path = storageDir + "/" + folder.path;
        std::error_code ec;
        if (!std::filesystem::is_directory(path, ec)) continue;
        removed += files->removeStaleTempFilesIn(path, [&](const std::string& target) {
            return isGamePictureName(target, folder.extension);
        });
    }
    if (removed > 0)
        lace::log("orvanta: removed %d temporary file(s) that interrupted writes left", removed);
    return removed;
}

}  // namespace orvanta
