// What the terminal shows: warnings and errors by default, every line with --verbose; the
// trace has every line either way, with its level when it is not info.
#include <gtest/gtest.h>

#include "Json.h"
#include "Run.h"

using namespace clitest;

TEST(Terminal, WarningsByDefaultEveryLineWithVerboseAllInTheTrace) {
    std::string dir = freshDir("terminal");
    freshDir("terminal/assets");  // empty: the loading picture is missing, a warning
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "default");
        std::vector<std::string> args = {
            "--headless",    "--frame", "64x64",   "--assets",    "assets",   "--data-dir", "data",
            "--storage-dir", "storage", "--trace", "trace.jsonl", "--frames", "2"};
        if (verbose) args.push_back("--verbose");
        RunResult r = runProgram(ORVANTA_BIN, args, {}, 120, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string warning = "FileUtils: file not found: \"loading_1024X768.png\"";
        const std::string info = "orvanta: 2 frame(s) run";
        EXPECT_NE(r.err.find(warning), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(info) != std::string::npos, verbose) << r.err;
        std::string warningLevel = "?", infoLevel = "?";
        for (const auto& line : lines(readText(dir + "/trace.jsonl"))) {
            Json row;
            ASSERT_TRUE(parseJson(line, row)) << line;
            if (row["text"].text == warning) warningLevel = row["level"].text;
            if (row["text"].text == info) infoLevel = row.has("level") ? "has one" : "";
        }
        EXPECT_EQ(warningLevel, "warning");
        EXPECT_EQ(infoLevel, "");
    }
}
