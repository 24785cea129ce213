/*
 * Finds the user's data and pictures directories from the environment and the desktop's
 * user-dirs.dirs file. Paths are only worked out, not checked or created, and an empty string
 * means that a place could not be determined.
 */
#include "UserPlaces.h"

#include <cstdlib>
#include <fstream>

namespace orvanta {

namespace {

// Unset, empty and relative values all come back as "", so callers test for just one case.
std::string absoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] == '/' ? std::string(v) : std::string();
}

// A user-dirs.dirs value: "$HOME/Pictures" or "/an/absolute/path", shell-quoted.
std::string readUserDir(const std::string& raw, const std::string& home) {
    std::string v = raw;
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    std::string unquoted;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) ++i;
        unquoted += v[i];
    }
    // The prefix test includes the slash so that a name like $HOMEX does not match. substr(5)
    // drops "$HOME": "$HOME/Pictures" with home /home/me gives /home/me/Pictures.
    if (unquoted == "$HOME" || unquoted.rfind("$HOME/", 0) == 0)
        return home.empty() ? "" : home + unquoted.substr(5);
    return !unquoted.empty() && unquoted[0] == '/' ? unquoted : "";
}

// The file's entry comes before the environment variable, and Pictures under home is last. A file
// that cannot be opened yields no lines and falls through to those.
std::string picturesDir(const std::string& home) {
    std::string config = absoluteEnv("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    std::string found;
    if (!config.empty()) {
        std::ifstream in(config + "/user-dirs.dirs");
        std::string line;
        const std::string key = "XDG_PICTURES_DIR=";
        while (std::getline(in, line)) {
            size_t start = line.find_first_not_of(" \t");
            if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
            std::string value = line.substr(start + key.size());
            while (!value.empty() &&
                   (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
                value.pop_back();
            std::string dir = readUserDir(value, home);
            if (!dir.empty()) found = dir;  // the last line wins, as when the shell reads it
        }
    }
    if (!found.empty()) return found;
    std::string env = absoluteEnv("XDG_PICTURES_DIR");
    if (!env.empty()) return env;
    return home.empty() ? "" : home + "/Pictures";
}

}  // namespace

UserPlaces findUserPlaces() {
    const std::string home = absoluteEnv("HOME");
    UserPlaces p;
    std::string dataHome = absoluteEnv("XDG_DATA_HOME");
    if (dataHome.empty() && !home.empty()) dataHome = home + "/.local/share";
    if (!dataHome.empty()) p.data = dataHome + "/orvanta";
    p.storage = picturesDir(home);
    return p;
}

}  // namespace orvanta
