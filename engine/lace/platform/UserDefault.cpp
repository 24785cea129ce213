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

std::string xmlEscape(const std::string& s) {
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

void UserDefault::loadIfNeeded() {
    if (_loaded) return;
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
    bool ok = false;
    ValueMap map = FileUtils::getValueMapFromData(reinterpret_cast<const char*>(data.data()),
                                                  data.size(), path, &ok);
    if (!ok) {
        logWarning("UserDefault: settings file \"%s\" is broken, using defaults", path.c_str());
        return;
    }
    for (const auto& [key, value] : map) {
        if (value.getType() == Value::Type::BOOLEAN) _values[key] = value.asBool();
    }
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
        _values[key] = value;
    }
    Trace::Row("setting").str("key", key).flag("value", value).emit();
}

bool UserDefault::flush() {
    std::string text;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        loadIfNeeded();
        text =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<plist version=\"1.0\">\n<dict>\n";
        for (const auto& [key, value] : _values)
            text +=
                "\t<key>" + xmlEscape(key) + "</key>\n\t<" + (value ? "true" : "false") + "/>\n";
        text += "</dict>\n</plist>\n";
    }
    return FileUtils::getInstance()->writeStringToFile(text, getFilePath());
}

}  // namespace lace
