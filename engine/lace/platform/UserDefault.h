// Stored settings: booleans kept in "UserDefault.xml" (a property list) in the
// writable directory.
//
// set* changes the value in memory and writes a "setting" trace row; flush
// writes every value at once through an atomic file write (temporary file,
// fsync, rename), so a kill at any moment leaves the old or the new settings,
// never a broken file. A missing or broken file reads as the defaults.
#pragma once

#include <map>
#include <mutex>
#include <string>

namespace lace {

class UserDefault {
public:
    static UserDefault* getInstance();
    // Forgets what was read, so the next use reads the file again (tests, a new writable path).
    static void destroyInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    void setBoolForKey(const std::string& key, bool value);
    [[nodiscard]] bool flush();
    // Flushes the instance if it holds a change not yet written (the end of a run).
    static void flushPendingChanges();

    // The file's text for the values, and the values of a file's text (its booleans;
    // false for a broken file). What serialize writes, parse reads back as it was.
    static std::string serialize(const std::map<std::string, bool>& values);
    [[nodiscard]] static bool parse(const char* data, size_t len, const std::string& what,
                                    std::map<std::string, bool>* values);

    static constexpr const char* kFileName = "UserDefault.xml";
    // The settings file in the current writable directory.
    static std::string getFilePath();

private:
    UserDefault() = default;
    void loadIfNeeded();

    std::mutex _mutex;
    bool _loaded = false;
    bool _changed = false;  // set since the last good flush
    std::map<std::string, bool> _values;
};

}  // namespace lace
