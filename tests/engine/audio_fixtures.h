// Small sound files made on the spot, and a trace and log capture, for the audio tests.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lace/lace.h"
#include "lace/window/AudioBackendMixer.h"

namespace audiotest {

namespace fs = std::filesystem;

// A folder of its own per test process: ctest runs the cases side by side.
inline fs::path makeTempDir(const char* tag) {
    fs::path dir = fs::temp_directory_path() /
                   ("lace-audio-" + std::string(tag) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

inline void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// 16-bit mono PCM: a 440 Hz tone of `ms` milliseconds at 8 kHz.
inline void writeWav(const fs::path& path, int ms) {
    const uint32_t rate = 8000, samples = rate * ms / 1000, dataSize = samples * 2;
    std::string b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](uint16_t v) {
        b += static_cast<char>(v & 0xff);
        b += static_cast<char>(v >> 8);
    };
    b += "RIFF";
    u32(36 + dataSize);
    b += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    b += "data";
    u32(dataSize);
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(
            static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
    writeBytes(path, b);
}

// An MP3 made by lame from a tiny WAV; false when lame is not on the machine.
inline bool writeMp3(const fs::path& path) {
    fs::path wav = path;
    wav.replace_extension(".src.wav");
    writeWav(wav, 200);
    std::string cmd = "lame --quiet '" + wav.string() + "' '" + path.string() + "' 2>/dev/null";
    return std::system(cmd.c_str()) == 0 && fs::file_size(path) > 0;
}

// Text under an .mp3 name: what a broken asset step would leave behind.
inline void writeGarbage(const fs::path& path) {
    std::string text;
    for (int i = 0; i < 64; ++i)
        text += "this is not a sound file\n";
    writeBytes(path, text);
}

// Every log line while alive.
class LogCapture {
public:
    LogCapture()
        : _id(lace::Log::addObserver([this](const std::string& l) { lines.push_back(l); })) {}
    ~LogCapture() { lace::Log::removeObserver(_id); }
    int countContaining(const std::string& needle) const {
        int n = 0;
        for (auto& l : lines)
            n += l.find(needle) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;

private:
    int _id;
};

// The "sound" rows written to a trace file so far.
inline std::vector<std::string> soundRows(const fs::path& trace) {
    std::vector<std::string> rows;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (line.find("\"kind\":\"sound\"") != std::string::npos) rows.push_back(line);
    return rows;
}

}  // namespace audiotest
