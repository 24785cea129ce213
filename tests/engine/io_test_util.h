// Helpers shared by the platform I/O tests: a scratch folder and a log recorder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lace/lace.h"

namespace iotest {

// A fresh folder under the build tree, removed again at the end.
class ScratchDir {
public:
    ScratchDir() {
        std::string base = std::string(ORVANTA_BINARY_DIR) + "/io_scratch";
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
    const std::string& path() const { return _path; }
    std::string operator/(const std::string& name) const { return _path + name; }

private:
    std::string _path;
};

// Every log line while it lives.
class LogRecorder {
public:
    LogRecorder() {
        _id = lace::Log::addObserver([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogRecorder() { lace::Log::removeObserver(_id); }
    bool has(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    bool hasAll(const std::vector<std::string>& parts) const {
        for (const auto& l : lines) {
            bool all = true;
            for (const auto& p : parts)
                all = all && l.find(p) != std::string::npos;
            if (all) return true;
        }
        return false;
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

inline std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

}  // namespace iotest
