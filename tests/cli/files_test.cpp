// What the program writes and reads when files misbehave: full disks, links, leftovers of
// killed runs, a second run on the same folder, scripts that are not scripts, and names
// that are not text.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "Json.h"
#include "Run.h"
#include "lace/lace.h"

using namespace clitest;

namespace {

const std::string kBin = ORVANTA_BIN;

std::vector<std::string> headless(std::vector<std::string> more = {},
                                  const std::string& data = "data",
                                  const std::string& storage = "storage") {
    std::vector<std::string> a = {"--headless", "--frame",       "216x384", "--data-dir",
                                  data,         "--storage-dir", storage};
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

// The program under a file-size limit: past it every write fails as on a full disk.
RunResult runLimited(const std::string& dir, long bytes, const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--fsize=" + std::to_string(bytes), kBin};
    all.insert(all.end(), args.begin(), args.end());
    return runProgram("/usr/bin/prlimit", all, {}, 120, dir);
}

bool oneLine(const std::string& s) {
    return !s.empty() && s.back() == '\n' && s.find('\n') == s.size() - 1;
}

bool validUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        size_t n = lace::utf8SequenceLength(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

}  // namespace

// A trace that cannot be written is exit 1 with a line saying so, the run stops at the
// next frame, and what was written ends on a whole row.
TEST(Files, AFailedTraceWriteIsExit1AndLeavesWholeRows) {
    std::string dir = freshDir("trace_fails");
    RunResult full =
        runProgram(kBin, headless({"--trace", "/dev/full", "--frames", "100000"}), {}, 120, dir);
    EXPECT_EQ(full.status, 1) << full.err;
    EXPECT_NE(full.err.find("cannot write trace file '/dev/full': No space left on device"),
              std::string::npos)
        << full.err;

    // A limit that cuts the trace inside a row: no half row stays.
    RunResult cut =
        runLimited(dir, 3000,
                   headless({"--trace", "trace.jsonl", "--monkey", "100000", "--verbose"}, "data2",
                            "storage2"));
    EXPECT_EQ(cut.status, 1) << cut.err;
    EXPECT_NE(cut.err.find("cannot write trace file 'trace.jsonl'"), std::string::npos) << cut.err;
    std::string trace = readText(dir + "/trace.jsonl");
    ASSERT_FALSE(trace.empty());
    EXPECT_LE(trace.size(), 3000u);
    EXPECT_EQ(trace.back(), '\n');
    for (const auto& line : lines(trace)) {
        Json row;
        EXPECT_TRUE(parseJson(line, row)) << line;
    }
    // Stopped at once, not after the 100,000 events.
    long frames = -1;
    for (const auto& line : lines(cut.err))
        std::sscanf(line.c_str(), "orvanta: %ld frame(s) run", &frames);
    EXPECT_GE(frames, 0);
    EXPECT_LT(frames, 1000);
}

// dump and shot replace a link in the screenshot folder instead of writing through it,
// and a write that fails (a full disk) keeps the file of the run before.
TEST(Files, ShotAndDumpAreWrittenBesideAndRenamed) {
    for (const char* name : {"tree.json", "menu.png"}) {
        SCOPED_TRACE(name);
        std::string dir = freshDir("shot_dump_links");
        std::string command = std::string(name).ends_with(".png") ? "shot " : "dump ";
        ASSERT_TRUE(writeText(dir + "/script.txt", "wait 1.2\n" + command + name + "\n"));
        std::filesystem::create_directories(dir + "/out");
        ASSERT_TRUE(writeText(dir + "/outside", "not the program's"));
        std::filesystem::create_symlink("../outside", dir + "/out/" + name);

        RunResult r = runProgram(
            kBin, headless({"--script", "script.txt", "--screenshot-dir", "out"}), {}, 120, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(readText(dir + "/outside"), "not the program's");
        EXPECT_FALSE(std::filesystem::is_symlink(dir + "/out/" + name));
        std::string first = readText(dir + "/out/" + name);
        ASSERT_GT(first.size(), 100u);

        // Again under a limit below the file's size: status 1, the first file whole.
        RunResult full =
            runLimited(dir, static_cast<long>(first.size() / 2),
                       headless({"--script", "script.txt", "--screenshot-dir", "out"}));
        EXPECT_EQ(full.status, 1) << full.err;
        EXPECT_NE(full.err.find(std::string("cannot write 'out/") + name), std::string::npos)
            << full.err;
        EXPECT_EQ(readText(dir + "/out/" + name), first);
        for (const auto& e : std::filesystem::directory_iterator(dir + "/out"))
            EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << e.path();
    }
}

namespace {

// The pid of a process that has just ended: its temporary files are a dead writer's.
std::string deadPid() {
    pid_t dead = fork();
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    return std::to_string(dead);
}

// Files below dir, each made, then one start of the program on them: each file is gone
// afterwards with a delete row of its own in the trace when swept, else stays untouched.
struct SweptFile {
    std::string path;  // "data/..." or "storage/..."
    bool swept;
};
std::string startOver(const std::string& dir, const std::vector<SweptFile>& files) {
    for (const SweptFile& f : files) {
        std::filesystem::create_directories(
            std::filesystem::path(dir + "/" + f.path).parent_path());
        EXPECT_TRUE(writeText(dir + "/" + f.path, std::string(1000, 'x')));
    }
    RunResult r = runProgram(
        kBin, headless({"--frames", "1", "--verbose", "--trace", "trace.jsonl"}), {}, 120, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string trace = readText(dir + "/trace.jsonl");
    for (const SweptFile& f : files) {
        EXPECT_EQ(exists(dir + "/" + f.path), !f.swept) << f.path;
        const size_t slash = f.path.find('/');
        const std::string row = "\"op\":\"delete\",\"dir\":\"" + f.path.substr(0, slash) +
                                "\",\"path\":\"" + f.path.substr(slash + 1) + "\",\"existed\":true";
        EXPECT_EQ(trace.find(row) != std::string::npos, f.swept) << f.path;
    }
    return r.err;
}

}  // namespace

// At start the program clears what killed runs left in its folders (data, and its own
// folders of the storage, which may be the user's Pictures), never a temporary file
// another live run is writing. In the storage only the temporaries of the names the game
// saves in each folder go: a user's file that only looks like one stays. Each delete is a
// trace row.
TEST(Files, LeftoversOfKilledRunsAreSweptAtStart) {
    std::string dir = freshDir("sweep");
    const std::string gone = deadPid(), live = std::to_string(getpid());
    const std::vector<SweptFile> files = {
        {"data/womanCache.png.tmp." + gone + ".0", true},
        {"data/womanCache.png.tmp." + gone + ".1", true},
        {"data/UserDefault.xml.tmp." + gone + ".2", true},
        {"storage/Orvanta/fav/1234.png.tmp." + gone + ".3", true},
        {"storage/Orvanta/fav/thumbnail/1234.png.tmp." + gone + ".7", true},
        {"storage/Orvanta/9876.jpg.tmp." + gone + ".4", true},
        // A name an older run wrote, its stamp wrapped below zero.
        {"storage/Orvanta/fav/thumbnail/-508584142.png.tmp." + gone + ".6", true},
        {"storage/holiday.jpg.tmp." + gone + ".4", false},  // the user's, not the game's
        {"storage/Other/1.jpg.tmp." + gone + ".4", false},
        // The user's look-alikes in the game's folders.
        {"storage/Orvanta/my photo.tmp.99999.1", false},
        {"storage/Orvanta/fav/my photo.tmp." + gone + ".1", false},
        {"storage/Orvanta/notes.txt.tmp.4000000.0", false},
        {"storage/Orvanta/fav/thumbnail/holiday.png.tmp." + gone + ".2", false},
        {"storage/Orvanta/1234.png.tmp." + gone + ".5", false},      // the album saves .jpg
        {"storage/Orvanta/fav/1234.jpg.tmp." + gone + ".5", false},  // favorites save .png
        {"storage/Orvanta/fav/12a4.png.tmp." + gone + ".5", false},
        {"storage/Orvanta/fav/1234.png.tmp.0" + gone + ".5", false},  // not a pid as written
        {"data/cakeCache.png.tmp." + live + ".5", false},  // this test is alive: in flight
        {"data/cakeCache.png", false},
    };
    const std::string err = startOver(dir, files);
    EXPECT_NE(err.find("removed 7 temporary file(s)"), std::string::npos) << err;
}

// A kill between a favorite's two writes leaves its picture in place beside its staged
// thumbnail: the next start removes both (a delete row each), so no picture stays that the
// gallery never lists. A live writer's save in flight, a whole favorite, and anything not
// named as the game names its favorites are left alone.
TEST(Files, AFavoriteHalfKeptByAKillIsRemovedAtStart) {
    std::string dir = freshDir("half_kept");
    const std::string gone = deadPid(), live = std::to_string(getpid());
    const std::string fav = "storage/Orvanta/fav/", thumb = "storage/Orvanta/fav/thumbnail/";
    const std::vector<SweptFile> files = {
        {fav + "1234.png", true},
        {thumb + "1234.png.tmp." + gone + ".7", true},
        {fav + "1300.png", false},  // in flight in a live run
        {thumb + "1300.png.tmp." + live + ".2", false},
        {fav + "1400.png", false},  // whole: only the leftover goes
        {thumb + "1400.png", false},
        {thumb + "1400.png.tmp." + gone + ".3", true},
        {fav + "1500.png", false},  // nothing says a save of the game left it
        {fav + "holiday.png", false},
        {thumb + "holiday.png.tmp." + gone + ".1", false},
    };
    const std::string err = startOver(dir, files);
    EXPECT_NE(err.find("removed 1 favorite picture(s) a killed save left without a thumbnail"),
              std::string::npos)
        << err;
}

// A second run on a data folder in use is refused with one clear line; once the first has
// ended the folder is free again.
TEST(Files, ASecondRunOnTheSameDataFolderIsRefused) {
    std::string dir = freshDir("two_runs");
    Started first =
        startProgram(kBin, headless({"--seconds", "10000000", "--trace", "t.jsonl"}), {}, dir);
    ASSERT_GT(first.pid, 0) << first.error;
    bool running = false;
    for (int i = 0; i < 3000 && !running; ++i) {
        running = readText(dir + "/t.jsonl").find("\"frame\":") != std::string::npos;
        if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    RunResult second =
        runProgram(kBin, headless({"--frames", "1"}, "data", "storage2"), {}, 120, dir);
    ::kill(first.pid, SIGTERM);
    RunResult r = finishProgram(first, 60);
    ASSERT_TRUE(running);
    EXPECT_EQ(second.status, 1) << second.err;
    EXPECT_TRUE(oneLine(second.err)) << second.err;
    EXPECT_NE(second.err.find("data folder 'data' is in use by another orvanta run"),
              std::string::npos)
        << second.err;
    EXPECT_EQ(r.status, 128 + SIGTERM) << r.err;
    RunResult third = runProgram(kBin, headless({"--frames", "1"}), {}, 120, dir);
    EXPECT_EQ(third.status, 0) << third.err;
}

// A script that is not a regular file, or too big to be one, is one line and exit 2,
// before anything runs.
TEST(Files, AScriptMustBeARegularFileOfSaneSize) {
    std::string dir = freshDir("script_files");
    std::filesystem::create_directories(dir + "/folder");
    ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0600), 0);
    ASSERT_TRUE(writeText(dir + "/huge.txt", ""));
    std::filesystem::resize_file(dir + "/huge.txt", 17u << 20);  // sparse: nothing is read
    struct Case {
        const char* script;
        const char* why;
    } cases[] = {
        {"folder", "is a folder"},
        {"/dev/zero", "is not a regular file"},
        {"pipe", "is not a regular file"},
        {"huge.txt", "is larger than 16 MiB"},
        {"missing.txt", "No such file or directory"},
    };
    for (const Case& c : cases) {
        RunResult r = runProgram(kBin, headless({"--script", c.script}), {}, 30, dir);
        EXPECT_EQ(r.status, 2) << c.script << ": " << r.err;
        EXPECT_TRUE(oneLine(r.err)) << r.err;
        EXPECT_EQ(r.err,
                  std::string("orvanta: cannot read script '") + c.script + "': " + c.why + "\n");
    }
    EXPECT_FALSE(exists(dir + "/data"));  // refused before the folders were made
}

// Names that are not text (an escape sequence, a stray byte) reach neither the terminal
// nor the trace raw: the trace stays valid JSON in valid UTF-8.
TEST(Files, RawBytesInNamesAreEscapedInTheTraceAndOnTheTerminal) {
    std::string dir = freshDir("raw_bytes");
    const std::string evil = "d\x1b[31m\xff";
    RunResult r =
        runProgram(kBin,
                   {"--headless", "--frame", "216x384", "--data-dir", evil, "--storage-dir",
                    "storage", "--trace", "trace.jsonl", "--frames", "70", "--verbose"},
                   {}, 120, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
    EXPECT_TRUE(validUtf8(r.err));
    EXPECT_NE(r.err.find("d\\x1b[31m\\xff/UserDefault.xml"), std::string::npos) << r.err;
    std::string trace = readText(dir + "/trace.jsonl");
    EXPECT_TRUE(validUtf8(trace));
    EXPECT_EQ(trace.find('\x1b'), std::string::npos);
    bool named = false;
    for (const auto& line : lines(trace)) {
        Json row;
        ASSERT_TRUE(parseJson(line, row)) << line;
        named = named ||
                row["text"].text.find("d\\u001b[31m\\ufffd/UserDefault.xml") != std::string::npos ||
                line.find("d\\u001b[31m\\ufffd/UserDefault.xml") != std::string::npos;
    }
    EXPECT_TRUE(named) << trace;

    // A script line with an escape sequence: the message shows it, the terminal does not
    // act on it.
    ASSERT_TRUE(writeText(dir + "/script.txt", "\x1b]0;title\x07 1 2\n"));
    RunResult bad = runProgram(kBin, headless({"--script", "script.txt"}), {}, 30, dir);
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(oneLine(bad.err)) << bad.err;
    EXPECT_EQ(bad.err.find('\x1b'), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("\\x1b]0;title\\x07"), std::string::npos) << bad.err;
}
