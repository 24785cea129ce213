/*
 * Keeps boolean settings in a map that is read from a plist file on first use and written back
 * whole by a flush. After that first load, reads and sets touch memory only; a set that alters
 * something leaves a mark, and flushPendingChanges writes only when it finds one. One mutex guards
 * the slot of the single instance, another the instance's map and flags, and the file is written
 * after the latter is released.
 */
#include "lace/platform/UserDefault.h"

#include <sys/stat.h>

#include <memory>

#include "lace/base/Log.h"
#include "lace/base/Trace.h"
#include "lace/base/Value.h"
#include "lace/platform/FileUtils.h"

namespace lace {

namespace {
std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}
std::mutex g_instanceMutex;

// Key text that reads back as written: a reader turns a raw carriage return into a
// newline and drops text that is only blanks, so those are written as character
// references.
std::string xmlEscape(const std::string& s) {
    // Also true for an empty string, where the loop below adds nothing.
    const bool blank = s.find_first_not_of(" \t\n\r") == std::string::npos;
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\r':
                out += "&#13;";
                break;
            case '\n':
            case '\t':
            case ' ':
                // A key of two spaces becomes "&#32;&#32;", while "a b" keeps its space as it is.
                if (blank)
                    out += "&#" + std::to_string(static_cast<int>(c)) + ";";
                else
                    out += c;
                break;
            default:
                out += c;
        }
    }
    return out;
}
}  // namespace

UserDefault* UserDefault::getInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new UserDefault());
    return slot.get();
}

void UserDefault::destroyInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    instanceSlot().reset();
}

std::string UserDefault::getFilePath() {
    return FileUtils::getInstance()->getWritablePath() + kFileName;
}

// The caller holds _mutex.
void UserDefault::loadIfNeeded() {
    if (_loaded) return;
    // Set before the file is read, so a missing or broken file is tried once and not again at each
    // access.
    _loaded = true;
    std::string path = getFilePath();
    // What a kill during an earlier flush left behind.
    FileUtils::getInstance()->removeStaleTempFiles(path);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        log("UserDefault: no settings file \"%s\" yet, using defaults", path.c_str());
        return;
    }
    std::vector<unsigned char> data = FileUtils::getInstance()->getDataFromFile(path);
    if (!parse(reinterpret_cast<const char*>(data.data()), data.size(), path, &_values)) {
        _values.clear();
        logWarning("UserDefault: settings file \"%s\" is broken, using defaults", path.c_str());
    }
}

bool UserDefault::parse(const char* data, size_t len, const std::string& what,
                        std::map<std::string, bool>* values) {
    bool ok = false;
    ValueMap map = FileUtils::getValueMapFromData(data, len, what, &ok);
    if (!ok) return false;
    for (const auto& [key, value] : map) {
        // Entries of other types are skipped and so are not in the text that the next flush
        // writes.
        if (value.getType() == Value::Type::BOOLEAN) (*values)[key] = value.asBool();
    }
    return true;
}

std::string UserDefault::serialize(const std::map<std::string, bool>& values) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n<dict>\n";
    // The map iterates in key order, so equal settings give identical text.
    for (const auto& [key, value] : values)
        text += "\t<key>" + xmlEscape(key) + "</key>\n\t<" + (value ? "true" : "false") + "/>\n";
    text += "</dict>\n</plist>\n";
    return text;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard<std::mutex> lock(_mutex);
    loadIfNeeded();
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        loadIfNeeded();
        auto it = _values.find(key);
        // The first set of a key counts as a change even for false, because the file has no entry
        // for it yet.
        if (it == _values.end() || it->second != value) _changed = true;
        _values[key] = value;
    }
    Trace::Row("setting").str("key", key).flag("value", value).emit();
}

bool UserDefault::flush() {
    std::string text;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Without this, a flush before any read or set would replace the stored settings with an
        // empty list.
        loadIfNeeded();
        text = serialize(_values);
    }
    bool ok = FileUtils::getInstance()->writeStringToFile(text, getFilePath());
    // After a failed write the mark stays, so flushPendingChanges will try again.
    if (ok) {
        std::lock_guard<std::mutex> lock(_mutex);
        _changed = false;
    }
    return ok;
}

void UserDefault::flushPendingChanges() {
    UserDefault* instance = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_instanceMutex);
        // Looks into the slot instead of calling getInstance, which would create an instance just
        // to find nothing changed.
        instance = instanceSlot().get();
    }
    if (!instance) return;
    bool changed = false;
    {
        // Held only for this read: flush locks the same non-recursive mutex and would deadlock
        // otherwise.
        std::lock_guard<std::mutex> lock(instance->_mutex);
        changed = instance->_changed;
    }
    if (changed && !instance->flush())
        logWarning("UserDefault: the settings changed in this run are not saved");
}

}  // namespace lace
