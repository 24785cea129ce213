// Helpers for the game's tests: a scratch folder per test, a log recorder, a
// recording audio backend, the trace rows of a run, and re-running one test of
// this binary in a fresh process (for singletons that must start afresh).
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameData.h"
#include "lace/lace.h"
#include "support/TestFiles.h"

extern char** environ;

// A game step prints as its number in a failure.
inline void PrintTo(GameStep step, std::ostream* os) {
    *os << static_cast<int>(step);
}

namespace gametest {

struct ScratchDir : testsupport::ScratchDir {
    ScratchDir() : testsupport::ScratchDir("game_scratch") {}
};
using testsupport::LogRecorder;

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Every call the audio engine forwards, as "op file/value" strings.
class RecordingAudio : public lace::AudioBackend {
public:
    explicit RecordingAudio(std::vector<std::string>* calls) : _calls(calls) {}
    const char* name() const override { return "recording"; }
    void preloadMusic(const std::string& p) override { add("music.preload " + base(p)); }
    void playMusic(const std::string& p, bool loop) override {
        add("music.play " + base(p) + (loop ? " loop" : ""));
        _playing = true;
    }
    void stopMusic(bool) override {
        add("music.stop");
        _playing = false;
    }
    void pauseMusic() override { add("music.pause"); }
    void resumeMusic() override { add("music.resume"); }
    void setMusicVolume(float v) override { add("music.volume " + num(v)); }
    bool isMusicPlaying() const override { return _playing; }
    void preloadEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}
    void playEffect(unsigned int, const std::string& p, bool loop, float, float, float) override {
        add("effect.play " + base(p) + (loop ? " loop" : ""));
    }
    void stopEffect(unsigned int id) override { add("effect.stop " + std::to_string(id)); }
    void stopAllEffects() override { add("effect.stopAll"); }
    void setEffectsVolume(float v) override { add("effect.volume " + num(v)); }
    bool isEffectPlaying(unsigned int) const override { return false; }

private:
    void add(const std::string& s) { _calls->push_back(s); }
    static std::string base(const std::string& p) {
        return std::filesystem::path(p).filename().string();
    }
    static std::string num(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
    std::vector<std::string>* _calls;
    bool _playing = false;
};

// Runs one test of this binary in a new process with extra environment variables;
// returns its exit status, or 128 + the signal that ended it.
inline int runTestInChild(const std::string& testName,
                          const std::map<std::string, std::string>& env) {
    std::string filter = "--gtest_filter=" + testName;
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e)
        envStrings.push_back(*e);
    for (const auto& [k, v] : env)
        envStrings.push_back(k + "=" + v);
    std::vector<char*> argv = {self.data(), filter.data(), nullptr};
    std::vector<char*> envp;
    for (auto& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    pid_t pid;
    if (::posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

inline const char* childEnv(const char* name) {
    return std::getenv(name);
}

}  // namespace gametest
