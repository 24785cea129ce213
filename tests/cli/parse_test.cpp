/*
 * Checks the readers of the command line and of input scripts by calling them directly, without
 * starting the program. parseOptions takes a list of arguments and parseScript a whole text; both
 * return a result with ok and error beside the parsed options or commands. Good input is checked
 * field by field, after an assertion on ok that prints the error if parsing failed. Bad input goes
 * through tables, where the error must be a single line that quotes what was wrong.
 */
#include <gtest/gtest.h>

#include "runner/Options.h"
#include "runner/Script.h"

using namespace orvanta;

TEST(Options, ReadsEveryOption) {
    // --assets=a is the one value joined with '='; the others follow as separate arguments, so
    // both spellings are covered. The seed is the largest that fits 32 unsigned bits, and
    // 4294967296 is refused further down.
    auto r = parseOptions({"--headless",
                           "--frame",
                           "720x1280",
                           "--data-dir",
                           "d",
                           "--storage-dir",
                           "s",
                           "--assets=a",
                           "--script",
                           "x.txt",
                           "--camera-image",
                           "cam.png",
                           "--trace",
                           "t.jsonl",
                           "--screenshot-dir",
                           "shots",
                           "--frames",
                           "90",
                           "--draw-every-frame",
                           "--seed",
                           "4294967295",
                           "--epoch-ms",
                           "12"});
    ASSERT_TRUE(r.ok) << r.error;
    const Options& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frameWidth, 720);
    EXPECT_EQ(o.frameHeight, 1280);
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.storageDir, "s");
    EXPECT_EQ(o.assetsDir, "a");
    EXPECT_EQ(o.script, "x.txt");
    EXPECT_EQ(o.cameraImage, "cam.png");
    EXPECT_EQ(o.trace, "t.jsonl");
    EXPECT_EQ(o.screenshotDir, "shots");
    EXPECT_EQ(minimumFrames(o), 90);
    EXPECT_TRUE(o.drawEveryFrame);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(*o.epochMs, 12);
}

// An empty command line is valid. Without --frames or --seconds the minimum is 0 frames, and
// epochMs stays empty rather than 0, so a caller can tell "not given" from a given time.
TEST(Options, DefaultsAndDrivers) {
    auto r = parseOptions({});
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.seed, 1u);
    EXPECT_EQ(r.options.screenshotDir, ".");
    EXPECT_FALSE(r.options.epochMs);
    EXPECT_EQ(minimumFrames(r.options), 0);

    r = parseOptions({"--seconds", "1.5", "--monkey", "200"});
    ASSERT_TRUE(r.ok) << r.error;
    // Seconds become frames at 60 a second: 1.5 * 60 = 90.
    EXPECT_EQ(minimumFrames(r.options), 90);
    EXPECT_EQ(*r.options.monkey, 200);
    EXPECT_TRUE(parseOptions({"--autoplay", "--help"}).options.help);
}

TEST(Options, BadUsageIsOneLineNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        // Text the error must contain: the option, the offending value, or a word of the broken
        // rule, such as "twice" for a repeated flag or "exclude" for two options that cannot go
        // together. "0x100" is a frame of width 0, not a hexadecimal number.
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"game.txt"}, "game.txt"},
        {{"--frame"}, "--frame"},
        {{"--frame", "1080"}, "1080"},
        {{"--frame", "0x100"}, "0x100"},
        {{"--frame", "1080x-1"}, "1080x-1"},
        {{"--frame", "99999x100"}, "99999x100"},
        {{"--frame", "10.5x100"}, "10.5x100"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", "nan"}, "nan"},
        {{"--frames", "1.5"}, "--frames"},
        {{"--seed", "-3"}, "--seed"},
        {{"--seed", "4294967296"}, "4294967296"},
        {{"--monkey", "0"}, "--monkey"},
        {{"--epoch-ms", "soon"}, "soon"},
        {{"--headless=yes"}, "--headless"},
        {{"--headless", "--headless"}, "twice"},
        {{"--script", "a", "--autoplay"}, "exclude"},
        {{"--autoplay", "--monkey", "3"}, "exclude"},
        {{"--seconds", "1", "--frames", "2"}, "exclude"},
        {{"--trace"}, "--trace"},
        {{"--data-dir="}, "--data-dir"},
    };
    for (const auto& c : cases) {
        auto r = parseOptions(c.args);
        EXPECT_FALSE(r.ok) << c.mentions;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
        // The message must fit one line, so no newline may be in it, not even at its end.
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

// The script mixes in what the reader must tolerate: comments, an empty line, leading spaces, a
// CRLF ending and a space inside c(384, 512). The checks below use fixed indexes into the
// commands, so a command inserted in the middle shifts them.
TEST(Script, ReadsEveryCommand) {
    auto r = parseScript(
        "# a comment line\n"
        "wait 0.5\n"
        "\n"
        "tap 10 20.25   # trailing comment\n"
        "  down 1 2\r\n"
        "move 3 4\n"
        "up 5 6\n"
        "drag 0 0 100 50 0.25\n"
        "key back\n"
        "background\n"
        "foreground\n"
        "shot first.png\n"
        "dump tree.json\n"
        "tap c(384, 512)\n"
        "drag c(1,2,tl) c(3,4,br) 1\n"
        "drop ../pictures/beach.jpg\n");
    ASSERT_TRUE(r.ok) << r.error;
    using K = Command::Kind;
    std::vector<K> kinds;
    for (auto& c : r.commands)
        kinds.push_back(c.kind);
    // Comment and empty lines yield no command, so 16 lines of text give 14 kinds.
    EXPECT_EQ(kinds,
              (std::vector<K>{K::WAIT, K::TAP, K::DOWN, K::MOVE, K::UP, K::DRAG, K::KEY_BACK,
                              K::BACKGROUND, K::FOREGROUND, K::SHOT, K::DUMP, K::TAP, K::DRAG,
                              K::DROP}));
    // 0.5 s at 60 frames a second is 30 frames; the drag's 0.25 s below is 15.
    EXPECT_EQ(r.commands[0].frames(), 30);
    EXPECT_EQ(r.commands[1].line, 4);
    EXPECT_EQ(r.commands[1].text, "tap 10 20.25");
    EXPECT_FLOAT_EQ(r.commands[1].a.y, 20.25f);
    EXPECT_EQ(r.commands[5].frames(), 15);
    EXPECT_FLOAT_EQ(r.commands[5].b.x, 100);
    EXPECT_EQ(r.commands[9].name, "first.png");
    const Command& canvasTap = r.commands[11];
    EXPECT_TRUE(canvasTap.a.canvas);
    EXPECT_FLOAT_EQ(canvasTap.a.x, 384);
    // A canvas point without letters has no edge flag set; "tl" and "br" in the drag set exactly
    // the edges they name, separately for each end.
    EXPECT_FALSE(canvasTap.a.top || canvasTap.a.bottom || canvasTap.a.left || canvasTap.a.right);
    const Command& canvasDrag = r.commands[12];
    EXPECT_TRUE(canvasDrag.a.top && canvasDrag.a.left && !canvasDrag.a.bottom);
    EXPECT_TRUE(canvasDrag.b.bottom && canvasDrag.b.right && !canvasDrag.b.top);
    // drop may name a file in another folder, while shot refuses "../up.png" in the bad lines
    // below.
    EXPECT_EQ(r.commands[13].name, "../pictures/beach.jpg");
}

// A second finger for the two-finger gestures: down, move and up may name theirs (0 to 9);
// without a number it is finger 0, as tap's and drag's.
TEST(Script, DownMoveAndUpNameTheirFinger) {
    // The finger is told by what follows it: in "down 10 20" the two numbers are the point, in
    // "down 1 10 20" the first is the finger. A canvas point counts as one argument, so "move 9
    // c(1,2,b)" is finger 9 at that point.
    struct Case {
        const char* line;
        Command::Kind kind;
        long long finger;
        float x, y;
        bool canvas;
    } cases[] = {
        {"down 10 20", Command::Kind::DOWN, 0, 10, 20, false},
        {"down 1 10 20", Command::Kind::DOWN, 1, 10, 20, false},
        {"move 9 c(1,2,b)", Command::Kind::MOVE, 9, 1, 2, true},
        {"move c(3, 4)", Command::Kind::MOVE, 0, 3, 4, true},
        {"up 0 5.5 6", Command::Kind::UP, 0, 5.5f, 6, false},
    };
    for (const Case& c : cases) {
        auto r = parseScript(std::string(c.line) + "\n");
        ASSERT_TRUE(r.ok) << c.line << ": " << r.error;
        ASSERT_EQ(r.commands.size(), 1u);
        const Command& cmd = r.commands[0];
        EXPECT_EQ(cmd.kind, c.kind) << c.line;
        EXPECT_EQ(cmd.id, c.finger) << c.line;
        EXPECT_FLOAT_EQ(cmd.a.x, c.x) << c.line;
        EXPECT_FLOAT_EQ(cmd.a.y, c.y) << c.line;
        EXPECT_EQ(cmd.a.canvas, c.canvas) << c.line;
        // Only the row with finger 9 has the letter b, so the finger number serves here to pick
        // out the row that expects the bottom edge.
        EXPECT_EQ(cmd.a.bottom, c.canvas && c.finger == 9) << c.line;
    }
    // "down 10 1 2" fails because fingers end at 9, and "down 1" because a lone number is no
    // point. Each error must also show the accepted form.
    for (const char* bad : {"down 10 1 2", "down -1 1 2", "up 1.5 2 3", "move x 1 2",
                            "down 1 2 3 4", "down 1", "up", "down 1 c(1,2) 3"}) {
        auto r = parseScript(std::string(bad) + "\n");
        EXPECT_FALSE(r.ok) << bad;
        EXPECT_NE(r.error.find("expected"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("[FINGER] X Y"), std::string::npos) << r.error;
    }
}

TEST(Script, WaitRoundsToWholeFrames) {
    struct Case {
        const char* seconds;
        long long frames;
    } cases[] = {{"0", 0}, {"0.008", 0}, {"0.0084", 1}, {"1", 60}, {"1.01", 61}, {"2.5", 150}};
    for (auto c : cases) {
        auto r = parseScript(std::string("wait ") + c.seconds + "\n");
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.commands[0].frames(), c.frames) << c.seconds;
    }
}

TEST(Script, BadLineNamesItsNumberAndText) {
    // Near misses of valid lines: a missing or extra argument, a negative or infinite time, a
    // wrong file ending, a folder in a name, or ".png" with no name before it. In c(...) the edge
    // letters are one optional group, which may not be empty, unknown, doubled or split by a
    // comma.
    const char* bad[] = {
        "tapp 1 2",
        "tap 1",
        "tap 1 2 3",
        "tap x 2",
        "wait",
        "wait -1",
        "wait 1 2",
        "wait inf",
        "drag 1 2 3 4",
        "drag 1 2 3 4 -1",
        "key home",
        "key",
        "background now",
        "shot",
        "shot a.jpg",
        "shot ../up.png",
        "shot .png",
        "dump a.png",
        "dump d/x.json",
        "drop",
        "drop a.png b.png",
        "tap c(1)",
        "tap c(1,2,x)",
        "tap c(1,2,tt)",
        "tap c(1,2,)",
        "tap c(1,2",
        "tap c(1,2,t,b)",
        "sdl mouse press 1 2",
        "sdl finger down 1 2",
        "sdl mouse down c(1,2)",
        "sdl key",
        "sdl key a b",
        "sdl",  // read one word past the line once
        "sdl resize 5",
    };
    for (const char* line : bad) {
        // The bad line is third, behind a good command and a comment, so the number shows that
        // comments are counted.
        auto r = parseScript(std::string("wait 1\n# fine so far\n") + line + "   # why\nwait 1\n");
        EXPECT_FALSE(r.ok) << line;
        // One bad line voids the script: even the good "wait 1" before it is not handed back.
        EXPECT_TRUE(r.commands.empty());
        // rfind with position 0 can match only at the start, so this demands that the error begin
        // with the line number.
        EXPECT_EQ(r.error.rfind("script line 3: ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(line), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}
