// Where files are: the resource root (the assets folder) with its ordered
// search paths, the writable directory (settings and cached pictures) and the
// host's shared storage root.
//
// A relative name is looked up under each search path in order, then under
// the resource root itself; an absolute path is used as it stands. Writes are
// atomic (a temporary file in the same folder, synced, then renamed over the
// target), so a failed or interrupted write keeps the old file. Every write
// and delete inside the writable directory or the storage root leaves a
// "file" row in the trace.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "lace/base/Value.h"

namespace lace {

class FileUtils {
public:
    static FileUtils* getInstance();

    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return _resourceRoot; }
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    // The first existing file for the name, or "" and a log line when there is none.
    std::string fullPathForFilename(const std::string& filename) const;
    // Whether the name resolves to a regular file (no log line).
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& dir) const;
    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

    // Always ends with "/". Created when missing; a folder that cannot be created or
    // written is reported with a log line (and writes into it then fail).
    std::string getWritablePath();
    [[nodiscard]] bool setWritablePath(const std::string& dir);
    // The host's shared storage: files written below it trace as "storage".
    void setStorageRoot(const std::string& dir);
    const std::string& getStorageRoot() const { return _storageRoot; }

    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;
    // A file from outside the game, read only when it is a regular file (a FIFO or a device
    // is never read) of at most maxBytes, checked before a byte is read; false and the
    // reason otherwise.
    [[nodiscard]] static bool readFileBounded(const std::string& fullPath, size_t maxBytes,
                                              std::vector<unsigned char>* out, std::string* error);
    std::string getStringFromFile(const std::string& filename) const;
    // An XML property list whose top element is a dict; a broken one gives an empty map
    // and a log line.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    static ValueMap getValueMapFromData(const char* data, size_t len, const std::string& what,
                                        bool* ok = nullptr);

    // Atomic: temporary file beside the target, write, fsync, rename. On failure the
    // temporary file is removed, the old file stays and a log line says why.
    [[nodiscard]] bool writeDataToFile(const unsigned char* data, size_t len,
                                       const std::string& fullPath);
    [[nodiscard]] bool writeDataToFile(const std::vector<unsigned char>& data,
                                       const std::string& fullPath) {
        return writeDataToFile(data.data(), data.size(), fullPath);
    }
    [[nodiscard]] bool writeStringToFile(const std::string& text, const std::string& fullPath) {
        return writeDataToFile(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                               fullPath);
    }
    // A file that must not replace anything: written as above, but the finished temporary
    // file takes the name only while nothing has it; a file, a folder, a link or a FIFO of
    // that name is left as it is (Taken). Two writers can never both take one name.
    enum class Placed { Written, Taken, Failed };
    Placed writeDataToNewFile(const unsigned char* data, size_t len, const std::string& fullPath);
    Placed writeDataToNewFile(const std::vector<unsigned char>& data, const std::string& fullPath) {
        return writeDataToNewFile(data.data(), data.size(), fullPath);
    }
    // The two halves of a write, for files that must appear together: the contents written
    // and synced under the temporary name (stage), then moved to the name (place), or
    // dropped. A staged file a kill leaves is swept as any temporary file.
    struct Staged {
        std::string temp;
        std::string target;
    };
    bool stageDataToFile(const unsigned char* data, size_t len, const std::string& fullPath,
                         Staged* staged);
    Placed placeStagedFile(Staged* staged, bool replace);
    void discardStagedFile(Staged* staged);

    // Temporary files are named <target> + kTempMarker + "<pid>.<n>".
    static constexpr const char* kTempMarker = ".tmp.";
    // A temporary file of another live process is in flight unless it is this old (no
    // write takes minutes; a reused pid does not keep a dead writer's file for ever).
    static constexpr int kStaleTempSeconds = 600;
    // Removes temporary files that interrupted writes of this target left behind. Never
    // one of this process's own (it may be in flight on another thread), nor a younger
    // than kStaleTempSeconds one of a process still alive (a second instance on the same
    // folder writing now). Each delete is traced, as any delete of the game's files.
    void removeStaleTempFiles(const std::string& fullPath);
    // The same for every target in the folder (not below it) that isOwnTarget accepts (by
    // its name, without the folder; none given: every target): what kills during picture
    // saves left; the host sweeps its data and storage folders at start. The count removed.
    using TargetFilter = std::function<bool(const std::string& targetName)>;
    // beforeRemove, when given, hears the name (without the folder) of each temporary file
    // about to go, and its target's (a writer of two files may have left the first in place).
    using RemoveHook = std::function<void(const std::string& tempName, const std::string& target)>;
    int removeStaleTempFilesIn(const std::string& folder, const TargetFilter& isOwnTarget = {},
                               const RemoveHook& beforeRemove = {});
    // True when the file is gone afterwards (a missing file is no error).
    [[nodiscard]] bool removeFile(const std::string& fullPath);
    // Creates the folder and its parents; true if it exists afterwards.
    [[nodiscard]] bool createDirectory(const std::string& dir);

    // The trace rows for writes and deletes: only paths inside the writable directory
    // ("data") or the storage root ("storage") are the game's own files.
    void traceWrite(const std::string& fullPath, bool ok) const;
    // A delete that failed says so ("ok":false); a row without "ok" is a delete done.
    void traceDelete(const std::string& fullPath, bool existed, bool ok = true) const;
    // "data" or "storage" and the path relative to it; false for paths outside both.
    [[nodiscard]] bool classifyPath(const std::string& fullPath, std::string* dir,
                                    std::string* relative) const;

    // Told the full path of every file of the game's own (inside the writable directory or
    // the storage root) that a write has replaced or a delete has removed, on the thread
    // that did it: a host that keeps those files elsewhere too (the browser's database)
    // copies them from here. One listener; an empty one removes it.
    using ChangeListener = std::function<void(const std::string& fullPath)>;
    void setChangeListener(ChangeListener listener);

    // A host whose resource files arrive while the game runs (a page that loads its pack in
    // the background) says which are still on their way and holds the game until one it
    // needs is here: a name resolves to a file on its way as to one that is here (so the
    // search paths pick what they pick once all have come), and fullPathForFilename returns
    // only after waitFor; isFileExist never waits. Called on the caller's thread, never
    // with a FileUtils lock held; the host must not call FileUtils from them.
    class Arrivals {
    public:
        virtual ~Arrivals() = default;
        virtual bool onItsWay(const std::string& fullPath) const = 0;
        virtual void waitFor(const std::string& fullPath) = 0;
    };
    void setArrivals(Arrivals* arrivals);  // not owned; null: every file is here

    // Back to the state at start-up: no root, no search paths, no folders set, no
    // listener, no arrivals (tests).
    void reset();

private:
    FileUtils() = default;
    std::string resolve(const std::string& filename) const;
    bool present(const std::string& path) const;
    void notifyChange(const std::string& fullPath) const;

    mutable std::mutex _mutex;
    std::string _resourceRoot;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
    std::string _storageRoot;
    ChangeListener _changeListener;
    std::atomic<Arrivals*> _arrivals{nullptr};
};

}  // namespace lace
