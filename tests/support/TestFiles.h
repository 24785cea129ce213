// Helpers every test suite uses: a scratch folder that is removed again, and a
// recorder of the log lines written while it lives.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lace/base/Log.h"

namespace testsupport {

// A fresh folder under the build tree (ORVANTA_BINARY_DIR/<area>), removed at the end
// even when a test took its write permission away.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& area = "scratch") {
        std::string base = std::string(ORVANTA_BINARY_DIR) + "/" + area;
        std::filesystem::create_directories(base);
        std::string tmpl = base + "/t.XXXXXX";
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        _path = ::mkdtemp(buf.data());
        _path += "/";
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::permissions(_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(_path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return _path; }
    std::string operator/(const std::string& name) const { return _path + name; }

private:
    std::string _path;
};

class LogRecorder {
public:
    LogRecorder() {
        _id = lace::Log::addObserver([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogRecorder() { lace::Log::removeObserver(_id); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;
    bool has(const std::string& part) const { return count(part) > 0; }
    // A line holding every one of the parts.
    bool hasAll(const std::vector<std::string>& parts) const {
        for (const auto& l : lines) {
            bool all = true;
            for (const auto& p : parts)
                all = all && l.find(p) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    int count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines)
            n += l.find(part) != std::string::npos;
        return n;
    }
    std::string joined() const {
        std::string s;
        for (const auto& l : lines)
            s += l + "\n";
        return s;
    }
    std::vector<std::string> lines;

private:
    int _id;
};

}  // namespace testsupport
