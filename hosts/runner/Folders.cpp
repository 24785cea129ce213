#include "runner/Folders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

namespace {

bool isEntry(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Another temporary file of the same target than the one going: a writer still at work.
bool otherTempOf(const std::string& folder, const std::string& target, const std::string& going) {
    std::error_code ec;
    const std::string prefix = target + lace::FileUtils::kTempMarker;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name != going && name.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

}  // namespace

int sweepStaleTempFiles(const std::string& dataDir, const std::string& storageDir) {
    auto* files = lace::FileUtils::getInstance();
    int removed = files->removeStaleTempFilesIn(dataDir);
    int halfKept = 0;
    for (const StorageFolder& folder : kStorageFolders) {
        std::string path = storageDir + "/" + folder.path;
        std::error_code ec;
        if (!std::filesystem::is_directory(path, ec)) continue;
        // A favorite saves its thumbnail staged, then its picture, then places the thumbnail:
        // a dead writer's staged thumbnail with the picture in place and no thumbnail is a
        // favorite half kept, which goes with it.
        const bool thumbnails = std::string(folder.path) == kThumbnailFolder;
        const std::string pictures = storageDir + "/" + kFavoriteFolder;
        removed += files->removeStaleTempFilesIn(
            path,
            [&](const std::string& target) {
                return isGamePictureName(target, folder.extension);
            },
            [&](const std::string& going, const std::string& target) {
                if (!thumbnails || isEntry(path + "/" + target)) return;
                const std::string picture = pictures + "/" + target;
                struct stat st;
                if (::lstat(picture.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
                if (otherTempOf(path, target, going)) return;
                if (files->removeFile(picture)) ++halfKept;
            });
    }
    if (halfKept > 0)
        lace::log("orvanta: removed %d favorite picture(s) a killed save left without a thumbnail",
                  halfKept);
    if (removed > 0)
        lace::log("orvanta: removed %d temporary file(s) that interrupted writes left", removed);
    return removed;
}

}  // namespace orvanta
