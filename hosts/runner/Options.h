// The command line of the orvanta program. Parsing never touches the file system, so
// every mistake is reported (exit status 2) before anything starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvanta {

struct Options {
    bool headless = false;
    int frameWidth = 0;  // 0: the host's default frame
    int frameHeight = 0;
    std::string dataDir;     // "": the per-user default
    std::string storageDir;  // "": the per-user default
    std::string assetsDir;   // "": beside the program
    std::string script;
    bool autoplay = false;
    std::optional<int> monkey;  // number of random events
    std::string cameraImage;
    // The booth's webcam: a device's path, "test" or "none"; unset: the host's default.
    std::optional<std::string> cameraDevice;
    std::string trace;
    std::string screenshotDir = ".";
    std::optional<double> seconds;
    std::optional<long long> frames;
    bool drawEveryFrame = false;
    uint32_t seed = 1;
    std::optional<int64_t> epochMs;
    std::string lang;      // "": as the environment says; else a catalogue code ("pt_BR")
    bool verbose = false;  // every log line on the terminal, not only warnings and errors
    bool help = false;     // --help or -h
    bool version = false;
};

struct OptionsResult {
    bool ok = false;
    std::string error;  // one line, for stderr, when !ok
    Options options;
};

// args excludes the program name.
OptionsResult parseOptions(const std::vector<std::string>& args);

const char* usageText();

// Frames a run must last at least: --frames N, or round(--seconds T x 60), or 0.
long long minimumFrames(const Options& options);

}  // namespace orvanta
