// SIGTERM and SIGINT end a run at the next frame, cleanly, whatever drives it.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <thread>

#include "Json.h"
#include "Run.h"

using namespace clitest;

namespace {

const std::string kBin = ORVANTA_BIN;

// Waits until the run's trace has a row of frame `frame` or later (the game is running).
bool waitForFrame(const std::string& tracePath, double frame, int seconds = 60) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        for (const auto& line : lines(readText(tracePath))) {
            Json row;
            if (parseJson(line, row) && row["frame"].number >= frame) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace

TEST(Signals, TermAndIntEndAHeadlessRunAtTheNextFrame) {
    struct Case {
        int sig;
        const char* name;
        std::vector<std::string> drive;
    } cases[] = {
        {SIGTERM, "SIGTERM", {"--script", "script.txt"}},
        {SIGINT, "SIGINT", {"--script", "script.txt"}},
        {SIGTERM, "SIGTERM", {"--monkey", "1000000000"}},
        {SIGINT, "SIGINT", {"--seconds", "10000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.drive[0]);
        std::string dir = freshDir("signal");
        // Idle frames are quick: ten of the longest waits outlast the test by far.
        std::string script;
        for (int i = 0; i < 10; ++i)
            script += "wait 1000000\n";
        ASSERT_TRUE(writeText(dir + "/script.txt", script));
        std::vector<std::string> args = {"--headless", "--data-dir", "data",       "--storage-dir",
                                         "storage",    "--trace",    "trace.jsonl"};
        args.insert(args.end(), c.drive.begin(), c.drive.end());
        Started p = startProgram(kBin, args, {}, dir);
        ASSERT_GT(p.pid, 0) << p.error;
        // Past the loading screen: the menu is up and the settings have been read.
        bool running = waitForFrame(dir + "/trace.jsonl", 60);
        ::kill(p.pid, c.sig);
        RunResult r = finishProgram(p, 60);
        ASSERT_TRUE(running) << r.err;
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.status, 128 + c.sig) << r.err;

        // The teardown ran: its lines close the trace, and every line of it is whole.
        std::vector<std::string> log;
        for (const auto& line : lines(readText(dir + "/trace.jsonl"))) {
            Json row;
            ASSERT_TRUE(parseJson(line, row)) << line;
            if (row["kind"].text == "log") log.push_back(row["text"].text);
        }
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[log.size() - 2], std::string("orvanta: stopped by ") + c.name);
        EXPECT_NE(log.back().find(" frame(s) run"), std::string::npos) << log.back();
        EXPECT_NE(r.err.find(std::string("orvanta: stopped by ") + c.name), std::string::npos);
    }
}
