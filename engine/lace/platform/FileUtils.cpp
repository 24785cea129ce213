/*
 * Finds, reads, writes and deletes the program's files and parses property lists. Reads go through
 * resolve(), which tries the search paths and then the resource root, and may wait for a file
 * still on its way. Writes go to a temporary file beside the target and are then renamed over it,
 * so a reader sees the old content or the new, not a mixture. Finished writes and deletions are
 * traced and told to the change listener when they lie under the writable or the storage root.
 * _mutex guards the paths and the listener and is released before slow disk work or a callback.
 */
#include "lace/platform/FileUtils.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <pugixml.hpp>

#include "lace/base/Log.h"
#include "lace/base/Trace.h"

namespace lace {

namespace {

std::string withSlash(std::string dir) {
    // An empty folder stays empty: adding a slash would turn "no folder" into the root of the file
    // system.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// Absolute and without "." or ".." parts, so that prefixes compare as folders.
std::string normalized(const std::string& path) {
    std::error_code ec;
    auto p = std::filesystem::absolute(path, ec);
    // On failure the path comes back as it was given. Symbolic links are not followed, since the
    // clean-up works on the text alone, so the path need not exist.
    if (ec) return path;
    return p.lexically_normal().string();
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a link to a regular file counts as one.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string defaultWritablePath() {
    // XDG_DATA_HOME wins over HOME, and a variable set to nothing counts as unset.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return withSlash(xdg) + "orvanta/";
    const char* home = std::getenv("HOME");
    if (home && *home) return withSlash(home) + ".local/share/orvanta/";
    return "/tmp/orvanta/";
}

// Reads until the end of the file instead of relying on its size. A failure is logged, and a read
// that breaks off half-way hands back nothing.
[[nodiscard]] bool readWholeFile(const std::string& path, std::vector<unsigned char>* out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        logWarning("FileUtils: cannot open \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    out->clear();
    unsigned char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the call before any data came; the read is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            logWarning("FileUtils: cannot read \"%s\": %s", path.c_str(), std::strerror(errno));
            ::close(fd);
            out->clear();
            return false;
        }
        if (n == 0) break;
        out->insert(out->end(), buffer, buffer + n);
    }
    ::close(fd);
    return true;
}

// write may take fewer bytes than offered, so the loop goes on from where it stopped. False leaves
// the cause in errno, which the caller reports.
[[nodiscard]] bool writeAll(int fd, const unsigned char* data, size_t len) {
    while (len > 0) {
        ssize_t n = ::write(fd, data, len);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so one is supplied for the caller's message.
            if (n == 0) errno = EIO;
            return false;
        }
        data += n;
        len -= static_cast<size_t>(n);
    }
    return true;
}

// ---- property lists ----

struct PlistError {
    // Empty means no error so far. Once set, it stops the loops at every level, and the parse
    // unwinds.
    std::string message;
    // Dicts and arrays open at the moment, counted together. The return that refuses a level does
    // not lower it, because the message ends the parse anyway.
    int depth = 0;
};

// Nesting deeper than any real property list is refused rather than recursed into.
constexpr int kMaxPlistDepth = 200;

// Declared ahead because dicts and values call each other.
Value plistValue(const pugi::xml_node& node, PlistError* err);

// Reads children as key, value, key, value; haveKey says which is due. A key after a key, a value
// without one and a key left over at the end are all errors. The map returned after an error is
// partial, so the caller must look at err->message first.
ValueMap plistDict(const pugi::xml_node& node, PlistError* err) {
    ValueMap map;
    if (++err->depth > kMaxPlistDepth) {
        err->message = "nested too deeply";
        return map;
    }
    std::string key;
    bool haveKey = false;
    for (pugi::xml_node child = node.first_child(); child && err->message.empty();
         child = child.next_sibling()) {
        // Comments and other nodes that are not elements may stand between keys and values.
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "key") == 0) {
            if (haveKey) {
                err->message = "key \"" + key + "\" has no value";
                break;
            }
            key = child.child_value();
            haveKey = true;
            continue;
        }
        if (!haveKey) {
            err->message = std::string("<") + child.name() + "> in a dict without a key";
            break;
        }
        Value v = plistValue(child, err);
        // A key given twice keeps its last value.
        map[key] = std::move(v);
        haveKey = false;
    }
    if (err->message.empty() && haveKey) err->message = "key \"" + key + "\" has no value";
    --err->depth;
    return map;
}

Value plistValue(const pugi::xml_node& node, PlistError* err) {
    const char* name = node.name();
    if (std::strcmp(name, "dict") == 0) return Value(plistDict(node, err));
    if (std::strcmp(name, "array") == 0) {
        ValueVector vec;
        if (++err->depth > kMaxPlistDepth) {
            err->message = "nested too deeply";
            return Value();
        }
        for (pugi::xml_node child = node.first_child(); child && err->message.empty();
             child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            vec.push_back(plistValue(child, err));
        }
        --err->depth;
        return Value(std::move(vec));
    }
    // A date stays the text it was written as; it is not parsed.
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0)
        return Value(std::string(node.child_value()));
    if (std::strcmp(name, "data") == 0) {
        // Kept as its base64 text, without the line breaks plists wrap it in.
        std::string text;
        for (const char* p = node.child_value(); *p; ++p)
            if (!std::isspace(static_cast<unsigned char>(*p))) text += *p;
        return Value(std::move(text));
    }
    if (std::strcmp(name, "integer") == 0) {
        const char* text = node.child_value();
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it, so an old ERANGE would make a good
        // number look bad.
        errno = 0;
        long long v = std::strtoll(text, &end, 10);
        while (end && std::isspace(static_cast<unsigned char>(*end)))
            ++end;
        // The whole text must be used up, apart from blanks after the number: "12 " gives 12,
        // while "12x" and "" are errors.
        if (end == text || !end || *end || errno == ERANGE) {
            err->message = std::string("bad integer \"") + text + "\"";
            return Value();
        }
        return Value(v);
    }
    if (std::strcmp(name, "real") == 0) {
        const char* text = node.child_value();
        char* end = nullptr;
        double v = std::strtod(text, &end);
        while (end && std::isspace(static_cast<unsigned char>(*end)))
            ++end;
        if (end == text || !end || *end) {
            err->message = std::string("bad real \"") + text + "\"";
            return Value();
        }
        return Value(v);
    }
    if (std::strcmp(name, "true") == 0) return Value(true);
    if (std::strcmp(name, "false") == 0) return Value(false);
    // Elements with unfamiliar names make the whole list fail instead of being skipped.
    err->message = std::string("unknown element <") + name + ">";
    return Value();
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::reset() {
    std::lock_guard<std::mutex> lock(_mutex);
    _resourceRoot.clear();
    _searchPaths.clear();
    _writablePath.clear();
    _storageRoot.clear();
    _changeListener = nullptr;
    _arrivals = nullptr;
}

void FileUtils::setArrivals(Arrivals* arrivals) {
    _arrivals.store(arrivals);
}

bool FileUtils::present(const std::string& path) const {
    // The disk is asked first; a file not there yet still counts when the arrivals expect it.
    if (isRegularFile(path)) return true;
    Arrivals* arrivals = _arrivals.load();
    return arrivals && arrivals->onItsWay(path);
}

void FileUtils::setChangeListener(ChangeListener listener) {
    std::lock_guard<std::mutex> lock(_mutex);
    _changeListener = std::move(listener);
}

void FileUtils::notifyChange(const std::string& fullPath) const {
    ChangeListener listener;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Copied so the lock is gone before the call. classifyPath() takes the same mutex, which
        // cannot be locked twice by one thread, and the listener may call back into this class.
        listener = _changeListener;
    }
    if (listener && classifyPath(fullPath, nullptr, nullptr)) listener(fullPath);
}

void FileUtils::setResourceRoot(const std::string& dir) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Absolute, so that a resolved name is never looked up under the root a second time.
    _resourceRoot = dir.empty() ? "" : withSlash(normalized(dir));
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths = paths;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (front)
        _searchPaths.insert(_searchPaths.begin(), path);
    else
        _searchPaths.push_back(path);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _searchPaths;
}

// Gives the first candidate that is present, or "". With root "/game/" and search paths "hd" and
// "/art", "a.png" is tried as "/game/hd/a.png", "/art/a.png" and "/game/a.png". An absolute name
// is taken as it is, without the search paths.
std::string FileUtils::resolve(const std::string& filename) const {
    if (filename.empty()) return "";
    if (isAbsolutePath(filename)) return present(filename) ? filename : "";
    // The names are gathered under the lock and looked up after it, so the disk and the arrivals
    // are not asked while it is held.
    std::vector<std::string> candidates;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        for (const std::string& sp : _searchPaths) {
            std::string base = isAbsolutePath(sp) ? withSlash(sp) : _resourceRoot + withSlash(sp);
            candidates.push_back(base + filename);
        }
        // The root comes last, so a file in a search path hides one of the same name there.
        candidates.push_back(_resourceRoot + filename);
    }
    for (const std::string& candidate : candidates)
        if (present(candidate)) return candidate;
    return "";
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::string path = resolve(filename);
    if (path.empty()) logWarning("FileUtils: file not found: \"%s\"", filename.c_str());
    Arrivals* arrivals = _arrivals.load();
    // Waits here, before the callers open the path. isFileExist() uses resolve() alone and so
    // answers without waiting.
    if (!path.empty() && arrivals && arrivals->onItsWay(path)) arrivals->waitFor(path);
    return path;
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !resolve(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& dir) const {
    if (isAbsolutePath(dir)) return isDirectory(dir);
    std::lock_guard<std::mutex> lock(_mutex);
    // A relative folder is looked for under the resource root alone; the search paths play no
    // part.
    return isDirectory(_resourceRoot + dir);
}

bool FileUtils::createDirectory(const std::string& dir) {
    if (isDirectory(dir)) return true;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The folder itself is the test, not the error code: if another process made it in the
    // meantime, that is a success.
    if (isDirectory(dir)) return true;
    logWarning("FileUtils: cannot create folder \"%s\": %s", dir.c_str(),
               ec ? ec.message().c_str() : "not a folder");
    return false;
}

bool FileUtils::setWritablePath(const std::string& dir) {
    std::string path = withSlash(normalized(dir.empty() ? defaultWritablePath() : dir));
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Stored before the folder is checked, and kept when the checks fail, so false means
        // "chosen but not usable". The lock ends here because the rest touches the disk.
        _writablePath = path;
    }
    if (!createDirectory(path)) {
        logWarning("FileUtils: writable folder \"%s\" cannot be created; nothing can be saved",
                   path.c_str());
        return false;
    }
    // Creating a file in a folder needs both the right to write and the right to enter it.
    if (::access(path.c_str(), W_OK | X_OK) != 0) {
        logWarning("FileUtils: writable folder \"%s\" is not writable: %s", path.c_str(),
                   std::strerror(errno));
        return false;
    }
    return true;
}

std::string FileUtils::getWritablePath() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // The lock is dropped before setWritablePath(), which takes it itself.
        if (!_writablePath.empty()) return _writablePath;
    }
    // Nobody chose a folder: the default one. One that cannot be used has been reported, and
    // each save into it says why it failed; the path is still the one the game saves to.
    if (!setWritablePath("")) logDebug("FileUtils: the default data folder stays chosen");
    std::lock_guard<std::mutex> lock(_mutex);
    return _writablePath;
}

void FileUtils::setStorageRoot(const std::string& dir) {
    std::lock_guard<std::mutex> lock(_mutex);
    // An empty name switches the storage root off; classifyPath() then passes over it.
    _storageRoot = dir.empty() ? "" : withSlash(normalized(dir));
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<unsigned char> data;
    std::string path = fullPathForFilename(filename);
    // Nothing for a file that cannot be read (the log says why), never a part of it.
    if (path.empty() || !readWholeFile(path, &data)) return {};
    return data;
}

// Reads a whole regular file of at most maxBytes, given by full path and without the search. An
// empty file gives true with no bytes; on false, out is empty and error says why. Nothing is
// logged.
bool FileUtils::readFileBounded(const std::string& fullPath, size_t maxBytes,
                                std::vector<unsigned char>* out, std::string* error) {
    out->clear();
    error->clear();
    // Not blocking: a FIFO without a writer would hold the open for ever.
    int fd = ::open(fullPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    struct stat st;
    // Asked of the open file, not of the path, so the file checked is the one that is read even if
    // the name changes hands.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = "not a regular file";
        ::close(fd);
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        *error = "file too large (" + std::to_string(st.st_size) + " bytes, at most " +
                 std::to_string(maxBytes) + ")";
        ::close(fd);
        return false;
    }
    out->resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // One byte past the size checked tells a file that grew since.
    unsigned char extra = 0;
    for (;;) {
        // Once the buffer is full the next read goes to the spare byte. For a 10-byte file, the
        // first read asks for 10 and the next for 1: getting nothing means the end, getting a byte
        // means it grew.
        unsigned char* into = got < out->size() ? out->data() + got : &extra;
        size_t want = got < out->size() ? out->size() - got : 1;
        ssize_t n = ::read(fd, into, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = std::strerror(errno);
            break;
        }
        if (n == 0) break;
        if (into == &extra) {
            *error = "file grew while it was read";
            break;
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (!error->empty()) {
        out->clear();
        return false;
    }
    // A file that shrank after the size was taken ends early; the unused tail is cut off.
    out->resize(got);
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::vector<unsigned char> data = getDataFromFile(filename);
    // Copied by length, so NUL bytes stay in the string. A file that cannot be read gives "", the
    // same as an empty one.
    return std::string(data.begin(), data.end());
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return {};
    std::vector<unsigned char> data;
    if (!readWholeFile(path, &data)) return {};
    // The name as asked for, not the path found, goes along for the warnings. A missing,
    // unreadable or broken file gives an empty map.
    return getValueMapFromData(reinterpret_cast<const char*>(data.data()), data.size(), filename);
}

ValueMap FileUtils::getValueMapFromData(const char* data, size_t len, const std::string& what,
                                        bool* ok) {
    // False until the end, so each early return reports failure. It is how a caller tells a broken
    // list from an empty dict, as both give an empty map.
    if (ok) *ok = false;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(data, len);
    if (!parsed) {
        logWarning("FileUtils: broken property list \"%s\": %s at byte %td", what.c_str(),
                   parsed.description(), parsed.offset);
        return {};
    }
    pugi::xml_node plist = doc.child("plist");
    // Takes the first element, stepping over comments. Without a <plist> the empty node fails the
    // test below.
    pugi::xml_node top =
        plist ? plist.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; })
              : pugi::xml_node();
    if (!top || std::strcmp(top.name(), "dict") != 0) {
        logWarning("FileUtils: broken property list \"%s\": no <plist><dict>", what.c_str());
        return {};
    }
    PlistError err;
    ValueMap map = plistDict(top, &err);
    // One error anywhere drops the whole map, so a half-read list is not taken for a full one.
    if (!err.message.empty()) {
        logWarning("FileUtils: broken property list \"%s\": %s", what.c_str(), err.message.c_str());
        return {};
    }
    if (ok) *ok = true;
    return map;
}

// First half of a write: puts the data on disk under a temporary name and leaves the target alone.
// True fills in staged, which must then go to placeStagedFile() or discardStagedFile(), or the
// temporary file stays behind. False leaves staged as it was, with the temporary file removed.
bool FileUtils::stageDataToFile(const unsigned char* data, size_t len, const std::string& fullPath,
                                Staged* staged) {
    static std::atomic<unsigned> counter{0};
    std::string temp;
    const char* step = "create";
    int fd = -1;
    // A killed process may have left a file of the same name (its pid reused): take the next.
    for (int attempt = 0; attempt < 64; ++attempt) {
        // In the target's own folder, since rename does not cross file systems. Process 812
        // writing "a.sav" may get "a.sav.tmp.812.0"; the counter keeps threads of one process
        // apart.
        temp = fullPath + kTempMarker + std::to_string(::getpid()) + "." +
               std::to_string(counter.fetch_add(1));
        // O_EXCL turns a name already in use into EEXIST instead of opening another writer's file.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) break;
    }
    bool ok = fd >= 0;
    if (ok) {
        step = "write";
        ok = writeAll(fd, data, len);
    }
    if (ok) {
        step = "sync";
        // The data must reach the disk before the rename, or a crash could leave the target's name
        // on an incomplete file.
        ok = ::fsync(fd) == 0;
    }
    if (fd >= 0) {
        // close may overwrite errno. Its own error counts only when all went well before;
        // otherwise the first failure keeps its step name and its errno for the message.
        int savedErrno = errno;
        if (::close(fd) != 0 && ok) {
            step = "close";
            ok = false;
        } else {
            errno = savedErrno;
        }
    }
    if (!ok) {
        int savedErrno = errno;
        // fd still holds its number after the close, so this asks whether the temporary file was
        // ever created. errno was saved first because unlink may change it.
        if (fd >= 0) ::unlink(temp.c_str());
        logWarning("FileUtils: cannot write \"%s\" (%s failed: %s); any old file is kept",
                   fullPath.c_str(), step, std::strerror(savedErrno));
        traceWrite(fullPath, false);
        return false;
    }
    staged->temp = temp;
    staged->target = fullPath;
    return true;
}

namespace {

// Moves from to to only while nothing has the name to. EEXIST when something has it.
[[nodiscard]] bool renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    // Checks and moves in one step, so no other process can take the name in between.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These three mean that the kernel or the file system lacks the flag, and the next way is
    // tried. Any other error is the answer.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
#endif
    // A file system without it: a hard link fails on any name already there.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    // Neither (a file system without links): the name checked just before. Two runs of the
    // game choose their names apart; only another program could take it in between.
    struct stat st;
    // lstat does not follow links, so a symbolic link that points nowhere still counts as a taken
    // name.
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

// Second half of a write: moves the staged file to its target. With replace, an old target is
// swapped out in one step; without it, an existing one is kept and the result is Taken. Either way
// the temporary file is gone and staged is used up.
FileUtils::Placed FileUtils::placeStagedFile(Staged* staged, bool replace) {
    const std::string& target = staged->target;
    bool ok = replace ? ::rename(staged->temp.c_str(), target.c_str()) == 0
                      : renameNoReplace(staged->temp, target);
    // Read at once, while errno still belongs to the rename.
    const bool taken = !ok && errno == EEXIST;
    if (!ok) {
        int savedErrno = errno;
        ::unlink(staged->temp.c_str());
        if (taken)
            logWarning("FileUtils: \"%s\" is taken; it is left as it is", target.c_str());
        else
            logWarning("FileUtils: cannot write \"%s\" (rename failed: %s); any old file is kept",
                       target.c_str(), std::strerror(savedErrno));
    } else {
        // The rename itself is durable only once the folder is synced.
        std::string folder = std::filesystem::path(target).parent_path().string();
        // A target without a folder part lies in the current folder. If the folder cannot be
        // opened, the result stays Written, since the file is in place already.
        int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    // Marks the staged file as dealt with, so a later discardStagedFile() does nothing.
    staged->temp.clear();
    traceWrite(target, ok);
    // Comes after the rename, so a listener that opens the file finds the new content.
    if (ok) notifyChange(target);
    return ok ? Placed::Written : taken ? Placed::Taken : Placed::Failed;
}

void FileUtils::discardStagedFile(Staged* staged) {
    // Nothing staged, or already placed: calling this again does no harm.
    if (staged->temp.empty()) return;
    ::unlink(staged->temp.c_str());
    staged->temp.clear();
}

bool FileUtils::writeDataToFile(const unsigned char* data, size_t len,
                                const std::string& fullPath) {
    Staged staged;
    // The move is tried only if staging worked, and a failure in either half gives false.
    return stageDataToFile(data, len, fullPath, &staged) &&
           placeStagedFile(&staged, true) == Placed::Written;
}

FileUtils::Placed FileUtils::writeDataToNewFile(const unsigned char* data, size_t len,
                                                const std::string& fullPath) {
    Staged staged;
    // A failure to stage is Failed, not Taken: the target's name has not been tried yet.
    if (!stageDataToFile(data, len, fullPath, &staged)) return Placed::Failed;
    return placeStagedFile(&staged, false);
}

namespace {

bool allDigits(const char* p, size_t n) {
    // An empty piece is no number, which rules out names with nothing before or after the dot.
    if (n == 0) return false;
    for (size_t i = 0; i < n; ++i)
        if (!std::isdigit(static_cast<unsigned char>(p[i]))) return false;
    return true;
}

// The writer's pid when the name is exactly <target>.tmp.<pid>.<n> as writeDataToFile makes
// it (decimal numbers without sign, blanks or leading zeros), else 0; *target its target.
long tempFileWriter(const std::string& name, std::string* target = nullptr) {
    // The last marker counts, so a target may contain one itself. "a.sav.tmp.812.3" gives writer
    // 812 and target "a.sav".
    size_t at = name.rfind(FileUtils::kTempMarker);
    if (at == std::string::npos || at == 0) return 0;
    const size_t pidAt = at + std::strlen(FileUtils::kTempMarker);
    const size_t dot = name.find('.', pidAt);
    if (dot == std::string::npos) return 0;
    const char* pid = name.c_str() + pidAt;
    const size_t pidLen = dot - pidAt, countLen = name.size() - dot - 1;
    const char* count = name.c_str() + dot + 1;
    // Nine digits at most keep the number within a 32-bit int. With a leading zero refused, no
    // accepted pid is 0, which leaves 0 free to mean "not ours".
    if (!allDigits(pid, pidLen) || pid[0] == '0' || pidLen > 9) return 0;
    // Ten digits are enough for the largest 32-bit counter, 4294967295.
    if (!allDigits(count, countLen) || (count[0] == '0' && countLen > 1) || countLen > 10) return 0;
    if (target) *target = name.substr(0, at);
    return std::strtol(pid, nullptr, 10);
}

// Whether a temporary file another writer may still finish should be left alone.
bool mayBeInFlight(const std::filesystem::path& file, long pid) {
    // Another thread of this process may be in the middle of a write.
    if (pid == static_cast<long>(::getpid())) return true;
    // EPERM: alive, only not ours to signal.
    bool alive = ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
    // Signal 0 sends nothing and just asks whether the process exists. A live pid may since belong
    // to some other program, so the file's age decides below.
    if (!alive) return false;
    struct stat st;
    // If the age cannot be told, the file is left alone.
    if (::lstat(file.c_str(), &st) != 0) return true;
    return std::time(nullptr) - st.st_mtime < FileUtils::kStaleTempSeconds;
}

}  // namespace

void FileUtils::removeStaleTempFiles(const std::string& fullPath) {
    std::filesystem::path target(fullPath);
    std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    // Exactly this target's: <name>.tmp.<pid>.<n>, where <name> has no ".tmp." of its own.
    const std::string name = target.filename().string();
    // Compares the whole target name, so cleaning up for "a.sav" does not touch the temporary
    // files of "aa.sav".
    removeStaleTempFilesIn(folder.string(), [&](const std::string& of) { return of == name; });
}

// Removes abandoned temporary files from one folder, not from those inside it, and returns how
// many went. Without a filter, each target's files qualify. A folder that cannot be read ends the
// loop without an exception.
int FileUtils::removeStaleTempFilesIn(const std::string& folder, const TargetFilter& isOwnTarget,
                                      const RemoveHook& beforeRemove) {
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::string target;
        long pid = tempFileWriter(it->path().filename().string(), &target);
        if (pid == 0 || (isOwnTarget && !isOwnTarget(target))) continue;
        std::error_code typeEc;
        // is_regular_file follows links, so links need the second test. The last test spares files
        // whose writer may still be at work.
        if (!it->is_regular_file(typeEc) || it->is_symlink(typeEc) || mayBeInFlight(it->path(), pid))
            continue;
        // Called while the file still exists, so the hook can look at it. If the removal then
        // fails, the hook has run but the file is not counted.
        if (beforeRemove) beforeRemove(it->path().filename().string(), target);
        if (::unlink(it->path().c_str()) == 0) {
            ++removed;
            traceDelete(it->path().string(), true);
        }
    }
    return removed;
}

bool FileUtils::removeFile(const std::string& fullPath) {
    bool existed = true;
    bool ok = ::unlink(fullPath.c_str()) == 0;
    if (!ok) {
        // A file that is already gone is the result asked for: it counts as success, is traced
        // with existed false, and the listener is not told.
        if (errno == ENOENT) {
            existed = false;
            ok = true;
        } else {
            logWarning("FileUtils: cannot delete \"%s\": %s", fullPath.c_str(),
                       std::strerror(errno));
        }
    }
    traceDelete(fullPath, existed, ok);
    if (ok && existed) notifyChange(fullPath);
    return ok;
}

// Tells which root a path lies under and its name within it; either result pointer may be null.
// With the data root "/p/data/", "/p/data/a/b" gives "data" and "a/b". It locks _mutex, so a
// caller must not hold it.
bool FileUtils::classifyPath(const std::string& fullPath, std::string* dir,
                             std::string* relative) const {
    std::string path = normalized(fullPath);
    std::lock_guard<std::mutex> lock(_mutex);
    const std::pair<const char*, const std::string*> roots[] = {{"data", &_writablePath},
                                                                {"storage", &_storageRoot}};
    // The deepest root wins, should one folder hold the other.
    const std::string* best = nullptr;
    const char* bestName = nullptr;
    for (auto& [name, root] : roots) {
        // An unset root would be a prefix of any path, and a path no longer than the root names
        // nothing inside it.
        if (root->empty() || path.size() <= root->size()) continue;
        // The root ends in a slash, so "/p/data/" does not claim "/p/database/x".
        if (path.compare(0, root->size(), *root) != 0) continue;
        if (!best || root->size() > best->size()) {
            best = root;
            bestName = name;
        }
    }
    if (!best) return false;
    if (dir) *dir = bestName;
    if (relative) *relative = path.substr(best->size());
    return true;
}

void FileUtils::traceWrite(const std::string& fullPath, bool ok) const {
    if (!Trace::isOpen()) return;
    std::string dir, relative;
    // Files outside both roots leave no row in the trace.
    if (!classifyPath(fullPath, &dir, &relative)) return;
    Trace::Row("file")
        .str("op", "write")
        .str("dir", dir)
        .str("path", relative)
        .flag("ok", ok)
        .emit();
}

void FileUtils::traceDelete(const std::string& fullPath, bool existed, bool ok) const {
    if (!Trace::isOpen()) return;
    std::string dir, relative;
    if (!classifyPath(fullPath, &dir, &relative)) return;
    Trace::Row row("file");
    row.str("op", "delete").str("dir", dir).str("path", relative).flag("existed", existed);
    // The flag appears in delete rows only on failure, whereas write rows carry it either way.
    if (!ok) row.flag("ok", false);
    row.emit();
}

}  // namespace lace
