/*
 * Checks how log lines split between the terminal and the observers, with and without a capture of
 * stderr. Each test points descriptor 2 at an in-memory file, records the observers' lines in a
 * vector and compares both at the end. The terminal level is shared by the process, so each test
 * puts back the one it found.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "lace/base/Log.h"
#include "lace/window/SDLLog.h"

using namespace lace;

namespace {

// What this process writes to stderr while it lives.
class Stderr {
public:
    Stderr() {
        std::fflush(stderr);
        _file = ::memfd_create("test-stderr", 0);
        _saved = ::dup(2);
        ::dup2(_file, 2);
    }
    // Ends the recording: descriptor 2 goes back to the real stderr first, so later output is no
    // longer collected.
    std::string text() {
        std::fflush(stderr);
        ::dup2(_saved, 2);
        std::string out;
        char buf[1024];
        ssize_t n;
        ::lseek(_file, 0, SEEK_SET);
        while ((n = ::read(_file, buf, sizeof buf)) > 0)
            out.append(buf, static_cast<size_t>(n));
        return out;
    }
    ~Stderr() {
        ::dup2(_saved, 2);
        ::close(_saved);
        ::close(_file);
    }

private:
    int _file = -1, _saved = -1;
};

struct Lines {
    std::vector<std::string> seen;
    // The observer holds this object's address, and seen is declared first so that it exists
    // before a line can arrive.
    int id = Log::addObserver([this](const std::string& l) { seen.push_back(l); });
    ~Lines() { Log::removeObserver(id); }
};

}  // namespace

TEST(LogLevel, TheTerminalGetsItsLevelAndUpTheObserversGetEverything) {
    const LogLevel before = Log::getTerminalLevel();
    Lines lines;
    Stderr err;
    Log::setTerminalLevel(LogLevel::WARNING);
    logDebug("a library said %d", 1);
    log("the game said %d", 2);
    logWarning("a picture is missing");
    logError("an assertion failed");
    Log::setTerminalLevel(before);
    EXPECT_EQ(err.text(), "a picture is missing\nan assertion failed\n");
    EXPECT_EQ(lines.seen,
              (std::vector<std::string>{"a library said 1", "the game said 2",
                                        "a picture is missing", "an assertion failed"}));
}

TEST(LogLevel, WhatOthersPrintDuringACaptureBecomesDebugLinesAndOursWaits) {
    const LogLevel before = Log::getTerminalLevel();
    Lines lines;
    Stderr err;
    Log::setTerminalLevel(LogLevel::INFO);
    {
        StderrCapture capture("sound: ");
        std::fprintf(stderr, "ALSA lib: no card\n");
        log("our own line");
        // Writes the 21 characters straight to the descriptor, past stdio; the unfinished line
        // must still come out as a line of its own when the capture ends.
        ssize_t written = ::write(2, "no newline at the end", 21);
        EXPECT_EQ(written, 21);
    }
    Log::setTerminalLevel(before);
    // Our line reached the terminal, after the capture; the library's did not.
    EXPECT_EQ(err.text(), "our own line\n");
    EXPECT_EQ(lines.seen, (std::vector<std::string>{"our own line", "sound: ALSA lib: no card",
                                                    "sound: no newline at the end"}));
}
