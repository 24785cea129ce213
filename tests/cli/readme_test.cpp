// The README's commands run as written on a fresh clone: every command of its sh blocks
// that runs the program without opening a window, in a folder laid out as a clone with a
// build (no out/ yet).
#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>

#include "Run.h"

using namespace clitest;

namespace {

// The program's commands in the README's sh blocks, continuation lines joined.
std::vector<std::string> readmeCommands(const std::string& readme) {
    std::vector<std::string> commands;
    std::istringstream in(readme);
    std::string line, pending;
    bool inBlock = false;
    while (std::getline(in, line)) {
        if (line.rfind("```", 0) == 0) {
            inBlock = !inBlock && line == "```sh";
            continue;
        }
        if (!inBlock) continue;
        bool continues = !line.empty() && line.back() == '\\';
        pending += continues ? line.substr(0, line.size() - 1) : line;
        if (continues) continue;
        if (auto hash = pending.find(" #"); hash != std::string::npos) pending.resize(hash);
        if (pending.rfind("build/bin/orvanta", 0) == 0) commands.push_back(pending);
        pending.clear();
    }
    return commands;
}

bool opensAWindow(const std::string& command) {
    std::istringstream words(command);
    std::string w;
    while (words >> w)
        if (w == "--headless" || w == "--help" || w == "-h" || w == "--version") return false;
    return true;
}

}  // namespace

TEST(Readme, EveryCommandWithoutAWindowRunsAsWrittenOnAFreshClone) {
    std::vector<std::string> commands =
        readmeCommands(readText(std::string(ORVANTA_SOURCE_DIR) + "/README.md"));
    std::vector<std::string> run;
    for (const auto& c : commands)
        if (!opensAWindow(c)) run.push_back(c);
    ASSERT_GE(run.size(), 2u) << "the README shows no headless command and no --help";
    for (const auto& command : run) {
        SCOPED_TRACE(command);
        std::string clone = freshDir("readme-clone");
        ASSERT_EQ(::symlink(ORVANTA_BUILD_DIR, (clone + "/build").c_str()), 0);
        ASSERT_EQ(::symlink((std::string(ORVANTA_SOURCE_DIR) + "/tests").c_str(),
                            (clone + "/tests").c_str()),
                  0);
        RunResult r = runProgram("/bin/sh", {"-c", command}, {}, 300, clone);
        EXPECT_EQ(r.status, 0) << r.err;
        // What it was asked to write is there.
        std::istringstream words(command);
        std::string w, previous;
        while (words >> w) {
            if (previous == "--trace" || previous == "--screenshot-dir" ||
                previous == "--data-dir" || previous == "--storage-dir") {
                EXPECT_TRUE(exists(clone + "/" + w)) << w;
            }
            previous = w;
        }
    }
}

TEST(Readme, TheTraceFolderIsMadeAsTheOtherOutputFoldersAre) {
    std::string dir = freshDir("trace-folder");
    freshDir("trace-folder/assets");
    RunResult r = runProgram(
        ORVANTA_BIN,
        {"--headless", "--frame", "64x64", "--assets", "assets", "--data-dir", "a/data",
         "--storage-dir", "a/storage", "--trace", "deep/er/trace.jsonl", "--frames", "2"},
        {}, 120, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(readText(dir + "/deep/er/trace.jsonl").empty());
}
