// Helpers shared by the platform I/O tests: a scratch folder, a log recorder, a WebP maker.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lace/lace.h"
#include "support/TestFiles.h"
#include "webp-pack/WebpLossless.h"

namespace iotest {

struct ScratchDir : testsupport::ScratchDir {
    ScratchDir() : testsupport::ScratchDir("io_scratch") {}
};
using testsupport::LogRecorder;

// A file that cannot be opened ends the stream at once, so it reads as an empty vector, just like
// a file with no bytes.
inline std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    // Opening for output truncates, so a shorter text replaces a longer one whole; binary mode
    // keeps newline bytes as given.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Straight RGBA as the web pack stores it.
inline std::vector<unsigned char> encodeWebp(const std::vector<unsigned char>& rgba, int w, int h) {
    std::vector<unsigned char> out;
    EXPECT_TRUE(webppack::encodeLossless(rgba.data(), w, h, &out));
    return out;
}

}  // namespace iotest
