// End-to-end runs of the orvanta program, headless, as reviews and benchmarks run it.
#include <gtest/gtest.h>

#include "Json.h"
#include "Run.h"
#include "lace/lace.h"

using namespace clitest;

namespace {

// Launches the built program as a child process and judges it by what a user or a script could
// see: exit status, stderr, trace rows, screenshots and dumps. Apart from the help check, a test
// first makes a fresh folder, then runs the program with that folder as its working directory, so
// relative paths in options and scripts land there. The trace is the main witness: its rows carry
// the frame number at which something happened, which lets tests count frames exactly. Status 2
// stands for a bad command line or script, 1 for a run that could not start or write its files.
const std::string kBin = ORVANTA_BIN;

// A small frame keeps software GL quick; the folders are relative to the run's own folder.
std::vector<std::string> headless(std::vector<std::string> more = {}) {
    // The trace is part of the base set, so tests can read trace.jsonl without asking for it. The
    // extra options go last, and their relative paths are resolved against the same run folder.
    std::vector<std::string> a = {"--headless", "--frame",    "216x384",    "--assets",
                                  "assets",     "--data-dir", "data",       "--storage-dir",
                                  "storage",    "--trace",    "trace.jsonl"};
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

// The outer folder has to be made first, since the assets folder lies inside it and a fresh folder
// starts empty. The script is only written here: the caller still has to pass --script script.txt,
// and with an empty text there is no such file to pass.
std::string setUp(const std::string& name, const std::string& script = "") {
    std::string dir = freshDir(name);
    freshDir(name + "/assets");
    if (!script.empty()) writeText(dir + "/script.txt", script);
    return dir;
}

// A malformed line is reported with EXPECT, which lets the loop go on, and its row is still added.
// One broken line therefore shows up as its own failure while the rows after it are still checked.
std::vector<Json> traceRows(const std::string& path) {
    std::vector<Json> rows;
    for (const auto& line : lines(readText(path))) {
        Json row;
        std::string error;
        EXPECT_TRUE(parseJson(line, row, &error)) << error << ": " << line;
        EXPECT_EQ(row["frame"].type, Json::Type::NUMBER) << line;
        EXPECT_EQ(row["kind"].type, Json::Type::STRING) << line;
        rows.push_back(row);
    }
    return rows;
}

// Keeps the order of the trace, which callers rely on when they index the result. A row without a
// kind reads as empty text and so matches no named kind.
std::vector<Json> rowsOfKind(const std::vector<Json>& rows, const std::string& kind) {
    std::vector<Json> out;
    for (const auto& r : rows)
        if (r["kind"].text == kind) out.push_back(r);
    return out;
}

// The count the program logs at exit ("orvanta: N frame(s) run").
long framesRun(const std::vector<Json>& rows) {
    // The first log row that yields a number wins. The -1 for "no such line" has to stay apart
    // from 0, which is a real count for a run that spends its whole time in the background.
    for (const auto& r : rowsOfKind(rows, "log")) {
        long n = 0;
        if (std::sscanf(r["text"].text.c_str(), "orvanta: %ld frame(s) run", &n) == 1) return n;
    }
    return -1;
}

// The first newline must also be the last character: "a\n" passes, while "a\nb\n" fails because
// its first newline is at 1 and its last index is 3. Text without a closing newline fails too.
bool oneLine(const std::string& s) {
    return !s.empty() && s.back() == '\n' && s.find('\n') == s.size() - 1;
}

}  // namespace

TEST(Cli, HelpListsEveryOption) {
    RunResult r = runProgram(kBin, {"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* option :
         {"--headless", "--frame", "--data-dir", "--storage-dir", "--assets", "--script",
          "--autoplay", "--monkey", "--camera-image", "--trace", "--screenshot-dir", "--seconds",
          "--frames", "--draw-every-frame", "--seed", "--epoch-ms", "--help"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

// Each case pairs arguments with a word the single stderr line must contain. The last one names a
// script that was not written to the folder, so a file that cannot be read counts as bad usage,
// not as a failed run.
TEST(Cli, BadUsageExits2WithOneLineNamingIt) {
    std::string dir = setUp("bad-usage");
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--frame", "wide"}, "wide"},
        {{"--headless", "--seconds", "1", "--frames", "2"}, "exclude"},
        {headless({"--script", "missing.txt"}), "missing.txt"},
    };
    for (const auto& c : cases) {
        RunResult r = runProgram(kBin, c.args, {}, 120, dir);
        EXPECT_EQ(r.status, 2) << c.mentions << ": " << r.err;
        EXPECT_TRUE(oneLine(r.err)) << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    }
}

// Both scripts open with a valid shot, so early.png would exist if steps ran as they were parsed.
// Its absence, and that of the trace, shows the whole script is checked first. Blank and comment
// lines count in the numbering: in the second script the shot is 1, the blank 2, the comment 3 and
// the faulty step 4.
TEST(Cli, BadScriptLineStopsBeforeAnythingRuns) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"shot early.png\nwait 1\ndrag 1 2 3\nwait 1\n",
         "orvanta: script line 3: expected drag X1 Y1 X2 Y2 S: drag 1 2 3\n"},
        {"shot early.png\n\n# the window's own events\nsdl finger down 1 10 10\n",
         "orvanta: script line 4: needs the desktop window, not --headless: sdl finger down 1 10 "
         "10\n"},
    };
    for (const auto& c : cases) {
        std::string dir = setUp("bad-script", c.script);
        RunResult r = runProgram(kBin, headless({"--script", "script.txt"}), {}, 120, dir);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.err, c.message);
        EXPECT_FALSE(exists(dir + "/early.png"));
        EXPECT_FALSE(exists(dir + "/trace.jsonl"));
    }
}

TEST(Cli, CanvasPointsNeedTheGame) {
    std::string dir = setUp("canvas", "wait 0.1\ntap c(384,512,b)\n");
    RunResult r = runProgram(kBin, headless({"--script", "script.txt"}), {}, 120, dir);
    if (r.status == 0) GTEST_SKIP() << "the game converts canvas points";
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(oneLine(r.err)) << r.err;
    EXPECT_NE(r.err.find("script line 2"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("tap c(384,512,b)"), std::string::npos) << r.err;
}

TEST(Cli, SeamsTheGameHasNotFilledSaySo) {
    std::string dir = setUp("seams");
    writeText(dir + "/camera.png", "not looked at before the game takes it");
    const std::vector<std::string> cases[] = {
        {"--autoplay"}, {"--monkey", "20"}, {"--camera-image", "camera.png"}};
    // The first element of each case is the option itself, and the refusal must name it. Status 0
    // or 1 means the option was accepted, so the message is not looked for. camera.png exists as
    // plain text, which keeps a missing file from being the reason for a refusal.
    for (const auto& extra : cases) {
        RunResult r = runProgram(kBin, headless(extra), {}, 120, dir);
        // The game provides it (its own run may still fail on an empty asset folder).
        if (r.status == 0 || r.status == 1) continue;
        EXPECT_EQ(r.status, 2) << extra[0] << ": " << r.err;
        EXPECT_TRUE(oneLine(r.err)) << r.err;
        EXPECT_NE(r.err.find(extra[0] + " is not available yet"), std::string::npos) << r.err;
    }
}

TEST(Cli, ScriptStepsFramesAsWrittenAndWritesShotDumpTrace) {
    std::string dir = setUp("script",
                            "# two frames per tap\n"
                            "wait 0.5\n"                // frames 0..29
                            "tap 100 100\n"             // 30, 31
                            "drag 10 20 50 60.5 0.1\n"  // 32, moves 33..38, 39
                            "key back\n"                // 40
                            "shot one.png\n"
                            "dump tree.json\n"
                            "background\n"
                            "wait 1\n"  // the loop stands still
                            "foreground\n"
                            "wait 0.1\n");  // 41..46, then the last frame 47
    RunResult r = runProgram(kBin, headless({"--script", "script.txt", "--screenshot-dir", "out"}),
                             {}, 120, dir);
    ASSERT_EQ(r.status, 0) << r.err;

    std::vector<Json> rows = traceRows(dir + "/trace.jsonl");
    // The sum is 30 for the first wait, 2 for the tap, 8 for the drag (down, six moves, up), 1 for
    // the key, 6 for the last wait and 1 closing frame: 48. The shot, the dump and the second
    // spent in the background add nothing.
    EXPECT_EQ(framesRun(rows), 48);
    std::vector<Json> input = rowsOfKind(rows, "input");
    struct Expect {
        const char* op;
        int frame;
    } expected[] = {{"touch.began", 30}, {"touch.ended", 31}, {"touch.began", 32},
                    {"touch.moved", 33}, {"touch.moved", 34}, {"touch.moved", 35},
                    {"touch.moved", 36}, {"touch.moved", 37}, {"touch.moved", 38},
                    {"touch.ended", 39}, {"key.back", 40},    {"key.back", 40}};
    // This has to be an ASSERT: the code below reads fixed positions up to input[11] and would run
    // past the end of a shorter list.
    ASSERT_EQ(input.size(), std::size(expected));
    for (size_t i = 0; i < input.size(); ++i) {
        EXPECT_EQ(input[i]["op"].text, expected[i].op) << i;
        EXPECT_EQ(input[i]["frame"].number, expected[i].frame) << i;
    }
    // Screen pixels from the top left become scene points from the bottom left through one
    // uniform scale and an offset (the game's fit of its design; none without the game):
    // taken from the tap and the drag's start, checked on the drag's end.
    double s = (100 - 10) / (input[0]["x"].number - input[2]["x"].number);
    // Here s is screen pixels per scene unit, and 384 is the frame height used to turn y over.
    // With s = 1 and no offset, the tap at pixel (100, 100) becomes scene point (100, 284), and
    // both ox and oy come out as 0.
    double ox = input[0]["x"].number - 100 / s;
    double oy = input[0]["y"].number - (384 - 100) / s;
    EXPECT_NEAR(input[2]["y"].number, oy + (384 - 20) / s, 1e-3);
    EXPECT_NEAR(input[9]["x"].number, ox + 50 / s, 1e-3);  // the last move and the up exactly
    EXPECT_NEAR(input[8]["y"].number, oy + (384 - 60.5) / s, 1e-3);  // at the end point
    // Pressing and releasing the back key share frame 40, so just the order of the two rows and
    // this flag tell them apart.
    EXPECT_TRUE(input[10]["pressed"].boolean);
    EXPECT_FALSE(input[11]["pressed"].boolean);
    bool sawBackground = false;
    for (const auto& row : rowsOfKind(rows, "log")) {
        if (row["text"].text.find("entered the background") == std::string::npos) continue;
        sawBackground = true;
        // Frame 40 was the key's, and neither the shot, the dump nor going to the background uses
        // a frame, so the log row carries the number of the next one.
        EXPECT_EQ(row["frame"].number, 41);
    }
    EXPECT_TRUE(sawBackground);

    lace::RefPtr<lace::Image> shot = lace::adopt(new lace::Image());
    ASSERT_TRUE(shot->initWithImageFile(dir + "/out/one.png"));
    // The size comes from --frame in the base options. Both the picture and the dump are looked
    // for under out, since --screenshot-dir governs where either is written.
    EXPECT_EQ(shot->getWidth(), 216);
    EXPECT_EQ(shot->getHeight(), 384);

    Json tree;
    std::string error;
    ASSERT_TRUE(parseJson(readText(dir + "/out/tree.json"), tree, &error)) << error;
    EXPECT_FALSE(tree["class"].text.empty());  // the running scene's class
    // The comparison covers the order of the keys as well as their names, so adding, dropping or
    // moving a field in the dump of the scene fails here.
    EXPECT_EQ(tree.keys(),
              (std::vector<std::string>{"class", "tag", "x", "y", "width", "height", "scaleX",
                                        "scaleY", "z", "visible", "opacity", "children"}));
    EXPECT_EQ(tree["tag"].number, -1);
    EXPECT_EQ(tree["visible"].type, Json::Type::BOOL);
    EXPECT_EQ(tree["children"].type, Json::Type::ARRAY);
}

// Half a second is 30 frames. A script needs its own frames plus a closing one, and the longer of
// script and --frames decides: the wait gives 30 + 1 = 31, which beats 5 but loses to 100. Ending
// in the background overrides this, and the count stays 0 despite --frames 100.
TEST(Cli, RunLengths) {
    struct Case {
        std::vector<std::string> extra;
        const char* script;
        long frames;
    } cases[] = {
        {{}, "", 1},  // nothing to play: one frame
        {{"--frames", "10"}, "", 10},
        {{"--seconds", "0.5"}, "", 30},
        {{"--frames", "5"}, "wait 0.5\n", 31},  // the script outlasts --frames
        {{"--frames", "100"}, "wait 0.5\n", 100},
        {{"--frames", "100"}, "background\nwait 1\n", 0},  // nothing runs in the background
    };
    for (const auto& c : cases) {
        std::string dir = setUp("lengths", c.script);
        auto args = headless(c.extra);
        // An empty script means no --script option at all, in step with setUp, which writes no
        // file for it.
        if (*c.script) {
            args.push_back("--script");
            args.push_back("script.txt");
        }
        RunResult r = runProgram(kBin, args, {}, 120, dir);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(framesRun(traceRows(dir + "/trace.jsonl")), c.frames) << c.script;
    }
}

// The assets folder exists in both cases, so the failure can be put down to graphics alone. Status
// 1 keeps a machine that cannot show the game apart from a wrong command line, which gives 2.
TEST(Cli, NoGLOrNoDisplayExits1) {
    std::string dir = setUp("no-gl");
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> env;
        const char* mentions;
    } cases[] = {
        // No EGL vendor to load: the headless view cannot start.
        {{"--headless", "--assets", "assets"},
         {"__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json",
          "__EGL_VENDOR_LIBRARY_DIRS=/nonexistent"},
         "cannot start GL ES 2 headless"},
        // No display for a window.
        {{"--assets", "assets", "--data-dir", "d", "--storage-dir", "s"},
         {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="},
         "cannot open a GL ES 2 window"},
    };
    for (const auto& c : cases) {
        RunResult r = runProgram(kBin, c.args, c.env, 120, dir);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    }
}

TEST(Cli, SameOptionsAndScriptGiveTheSameRun) {
    const char* script =
        "wait 0.2\ntap 50 60\ndrag 5 5 200 300 0.3\nkey back\nshot s.png\nwait 0.1\n";
    std::string traces[2], shots[2];
    for (int i = 0; i < 2; ++i) {
        // Separate folders keep the second run from finding data stored by the first. The options
        // name relative paths, so the two command lines are identical and the traces can be
        // compared byte for byte.
        std::string dir = setUp("determinism-" + std::to_string(i), script);
        RunResult r =
            runProgram(kBin, headless({"--script", "script.txt", "--seed", "7"}), {}, 120, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        traces[i] = readText(dir + "/trace.jsonl");
        shots[i] = readText(dir + "/s.png");
    }
    // Two empty texts would compare equal, so the first run's trace and picture must have content
    // before equality means anything.
    EXPECT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_FALSE(shots[0].empty());
    EXPECT_EQ(shots[0], shots[1]);
}

// The blocker cases fail because a folder cannot be made beneath a regular file. The taken cases
// have a usable folder, but the output's own name is already a folder, so opening that file fails.
// Cases with an empty script must fail from the options alone.
TEST(Cli, CannotRunExits1WithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* script;
        const char* mentions;
    } cases[] = {
        // A regular file where a folder should be: unwritable even for root.
        {headless({"--screenshot-dir", "blocker/shots"}), "wait 0.1\nshot a.png\n", "blocker"},
        {headless({"--screenshot-dir", "blocker/shots"}), "dump a.json\n", "blocker"},
        {headless({"--screenshot-dir", "taken"}), "shot a.png\n", "taken/a.png"},
        {headless({"--screenshot-dir", "taken"}), "dump a.json\n", "taken/a.json"},
        {{"--headless", "--assets", "no-such-assets"}, "", "no-such-assets"},
        {{"--headless", "--assets", "assets", "--trace", "blocker/t.jsonl"}, "", "blocker"},
        {{"--headless", "--assets", "assets", "--data-dir", "blocker/d", "--storage-dir", "s"},
         "",
         "blocker/d"},
        {{"--headless", "--assets", "assets", "--data-dir", "d", "--storage-dir", "blocker/s"},
         "",
         "blocker/s"},
    };
    for (const auto& c : cases) {
        std::string dir = setUp("cannot-run", c.script);
        // The obstacles go in after setUp, which starts from an empty folder. The nested names
        // repeat "cannot-run" because freshDir takes names under the work folder, not full paths.
        writeText(dir + "/blocker", "a file, not a folder");
        freshDir("cannot-run/taken/a.png");  // folders where the files should go
        freshDir("cannot-run/taken/a.json");
        auto args = c.args;
        if (*c.script) {
            args.push_back("--script");
            args.push_back("script.txt");
        }
        RunResult r = runProgram(kBin, args, {}, 120, dir);
        EXPECT_EQ(r.status, 1) << c.mentions << ": " << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    }
}

TEST(Cli, DefaultFoldersArePerUserAndTheAssetsBesideTheProgram) {
    std::string dir = setUp("defaults");
    // No --assets: <exe dir>/../Resources, which the build writes. The folders: the XDG data
    // home's, and the Pictures folder under HOME (places_test.cpp has the other sources).
    const std::vector<std::string> noDesktopDirs = {"-XDG_CONFIG_HOME", "-XDG_PICTURES_DIR"};
    // Adds the removals to each environment, so the desktop settings of whoever runs the tests
    // cannot redirect the Pictures folder away from the HOME given here.
    auto env = [&](std::vector<std::string> e) {
        e.insert(e.end(), noDesktopDirs.begin(), noDesktopDirs.end());
        return e;
    };
    RunResult r =
        runProgram(kBin, {"--headless", "--frame", "64x64"},
                   env({"XDG_DATA_HOME=" + dir + "/xdg", "HOME=" + dir + "/home"}), 120, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(exists(dir + "/xdg/orvanta"));
    EXPECT_TRUE(exists(dir + "/home/Pictures"));
    // Without an XDG data home, the one under HOME.
    r = runProgram(kBin, {"--headless", "--frame", "64x64"},
                   env({"XDG_DATA_HOME=", "HOME=" + dir + "/home"}), 120, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(exists(dir + "/home/.local/share/orvanta"));
}

// A headless run maps no window system: neither the window library nor SDL, the display
// server's or the sound server's libraries, though it plays the game's sounds (checked
// through the MP3 decoder alone); nor, without a webcam, GStreamer. The loader's own record
// of every file it maps is the proof.
TEST(Cli, HeadlessMapsNoWindowSystemAndNoWebcam) {
    std::string dir = setUp("no-window-system");
    // The real resources are needed, as an empty assets folder has no sounds to play.
    // LD_DEBUG=files makes the dynamic loader report on stderr, which is why the library names are
    // searched for in r.err.
    RunResult r = runProgram(kBin,
                             {"--headless", "--frame", "216x384", "--assets", ORVANTA_RESOURCES_DIR,
                              "--data-dir", "data", "--storage-dir", "storage", "--trace",
                              "trace.jsonl", "--monkey", "100", "--seed", "1"},
                             {"LD_DEBUG=files"}, 120, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(rowsOfKind(traceRows(dir + "/trace.jsonl"), "sound").empty());
    // Looks for a name right after "file=" or after a slash, so a library is found whether the
    // loader reports it by bare name or by path. Names match as prefixes: "libSDL2" also finds
    // libSDL2-2.0.so.0.
    auto mapped = [&](const std::string& name) {
        return r.err.find("file=" + name) != std::string::npos ||
               r.err.find("/" + name) != std::string::npos;
    };
    // These two must be found before the absences below prove anything: with no loader output at
    // all, each EXPECT_FALSE would pass.
    EXPECT_TRUE(mapped("liblace.so")) << "the loader's record is missing";
    EXPECT_TRUE(mapped("libmpg123.so")) << "the sounds were not checked";
    for (const char* name : {"liblace_window.so", "libSDL2", "libX11.so", "libxkbcommon.so",
                             "libdecor", "libpulse", "libasound.so", "libvorbis", "libFLAC",
                             "liborvanta_webcam.so", "libgstreamer", "libglib"})
        EXPECT_FALSE(mapped(name)) << name;
}
