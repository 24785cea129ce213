// The game played end to end by the real program: --autoplay through a first wedding.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "Json.h"
#include "lace/lace.h"
#include "Run.h"

using namespace clitest;

namespace {

const std::string kBin = ORVANTA_BIN;

std::vector<std::string> logLines(const std::string& tracePath) {
    std::vector<std::string> out;
    for (const auto& line : lines(readText(tracePath))) {
        Json row;
        if (!parseJson(line, row)) continue;
        if (row["kind"].text == "log") out.push_back(row["text"].text);
    }
    return out;
}

bool has(const std::vector<std::string>& v, const std::string& part) {
    for (const auto& s : v)
        if (s.find(part) != std::string::npos) return true;
    return false;
}

// Width and height of a PNG file from its header; (0, 0) when it is not one.
std::pair<int, int> pngSize(const std::string& path) {
    const std::string bytes = readText(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be = [&](size_t at) {
        int v = 0;
        for (size_t i = 0; i < 4; ++i)
            v = v * 256 + static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be(16), be(20)};
}

// The effects each of the autoplay's actions set off: for every "Autoplay: <action>" row of
// the trace, the files of the effect.play rows after it, up to the next action.
std::vector<std::pair<std::string, std::vector<std::string>>> soundsOfActions(
    const std::string& tracePath) {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    for (const auto& line : lines(readText(tracePath))) {
        Json row;
        if (!parseJson(line, row)) continue;
        if (row["kind"].text == "log" && row["text"].text.rfind("Autoplay: ", 0) == 0)
            out.push_back({row["text"].text.substr(10), {}});
        else if (row["kind"].text == "sound" && row["op"].text == "effect.play" && !out.empty())
            out.back().second.push_back(row["file"].text);
    }
    return out;
}

}  // namespace

// The bride, her makeup, dress-up with a dress and an item of each accessory category,
// cake, card, the church's question, a groom, grooming, his dress-up, the march, and the
// ceremony: a photo in the booth kept as a favorite, the scene kept as a favorite and copied
// to the album. The program ends on the ceremony with the couple's pictures in place; the
// photo is the --camera-image when given, else the studio backdrop.
TEST(GameRun, AutoplayPlaysAWeddingToTheCeremonyAndKeepsItsPictures) {
    const std::string photo = (std::filesystem::path(ORVANTA_SOURCE_DIR) / "tests" / "data" /
                               "exif-orientation" / "Portrait_8.jpg")
                                  .string();
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        std::string taken;
    };
    const Case cases[] = {
        {"with --camera-image", {"--camera-image", photo}, photo},
        {"with the backdrop", {}, "camera_studio.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = freshDir("autoplay");
        std::vector<std::string> args = {"--headless", "--autoplay",    "--data-dir",
                                         "data",       "--storage-dir", "storage",
                                         "--trace",    "trace.jsonl"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        RunResult r = runProgram(kBin, args, {}, 280, dir);
        auto log = logLines(dir + "/trace.jsonl");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(exists(dir + "/data/womanCache.png"));
        EXPECT_TRUE(exists(dir + "/data/manCache.png"));
        for (const char* step :
             {"Autoplay: tap the first bride at", "Autoplay: tap a garment for the bride at",
              "Autoplay: tap an item of category 3 of the bride at",
              "Autoplay: tap yes, prepare the groom at",
              "Autoplay: drag the scissors over the beard from",
              "Autoplay: the razor over the foam", "Autoplay: tap next after grooming at",
              "Autoplay: tap next to the map for the groom at",
              "Autoplay: the march into the church", "Autoplay: tap the shutter at",
              "Autoplay: the photo in the booth", "Autoplay: the ceremony again",
              "Autoplay: tap ok after copy the ceremony to the album at",
              "Autoplay: finished with status 0"})
            EXPECT_TRUE(has(log, step)) << step;
        EXPECT_TRUE(has(log, "captureEnd ")) << "the camera's picture reached the booth";
        // Every touch sounds: the houses, the portraits, the dialogs' buttons, the shutter, and
        // the tools' loops of their own.
        const struct {
            const char* action;
            const char* sound;
        } touches[] = {
            {"tap start at", "start.mp3"},
            {"tap the first bride at", "portrait.mp3"},
            {"tap the first groom at", "portrait.mp3"},
            {"tap the makeup house at", "house.mp3"},
            {"tap the dress house at", "house.mp3"},
            {"tap the cake house at", "house.mp3"},
            {"tap the card house at", "house.mp3"},
            {"tap the church at", "house.mp3"},
            {"tap yes, prepare the groom at", "button.mp3"},
            {"tap yes, decorate the bridegroom at", "button.mp3"},
            {"tap ok after keep the photo at", "button.mp3"},
            {"tap the shutter at", "shutter.mp3"},
            {"drag a stroke of the lipstick from", "lipstick_use.mp3"},
            {"drag the shower over the bubbles from", "wash face.mp3"},
            {"drag the scissors over the beard from", "shaver_use.mp3"},
        };
        const auto actions = soundsOfActions(dir + "/trace.jsonl");
        for (const auto& t : touches) {
            SCOPED_TRACE(t.action);
            bool found = false, heard = false;
            for (const auto& [action, sounds] : actions) {
                if (action.rfind(t.action, 0) != 0) continue;
                found = true;
                heard = heard || std::find(sounds.begin(), sounds.end(), t.sound) != sounds.end();
            }
            EXPECT_TRUE(found) << "the autoplay no longer does this";
            EXPECT_TRUE(heard) << "no " << t.sound;
        }
        EXPECT_TRUE(has(log, "pictureCaptureNative 1 ") && has(log, c.taken)) << c.taken;
        EXPECT_FALSE(has(log, "stuck at"));
        EXPECT_FALSE(has(log, "GL objects alive at exit"));  // the whole wedding is torn down
        // Two favorites with their thumbnails, one album copy, and the host told of it.
        int favorites = 0, thumbnails = 0, album = 0, refreshed = 0;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir + "/storage")) {
            if (!e.is_regular_file()) continue;
            const std::string rel = std::filesystem::relative(e.path(), dir + "/storage").string();
            favorites +=
                rel.rfind("Orvanta/fav/thumbnail/", 0) != 0 && rel.rfind("Orvanta/fav/", 0) == 0;
            thumbnails += rel.rfind("Orvanta/fav/thumbnail/", 0) == 0;
            album += rel.rfind("Orvanta/fav/", 0) != 0 && rel.size() > 4 &&
                     rel.compare(rel.size() - 4, 4, ".jpg") == 0;
        }
        for (const auto& line : lines(readText(dir + "/trace.jsonl"))) {
            Json row;
            if (parseJson(line, row) && row["kind"].text == "host" &&
                row["op"].text == "refreshDCIM")
                ++refreshed;
        }
        EXPECT_EQ(favorites, 2);
        EXPECT_EQ(thumbnails, 2);
        EXPECT_EQ(album, 1);
        EXPECT_EQ(refreshed, 1);
    }
}

// The cake and the card of the autoplay, on a phone and a tablet frame and a landscape
// screen: painted, decorated and kept through touches on their screens. The cake's picture
// is the screen's real design size; the card's is the card, 717 x 624, whatever the frame;
// the ceremony's favorites are the visible area. A landscape screen draws the nearest frame
// the game supports (3:4), so its pictures hold no bars either side.
TEST(GameRun, AutoplayDecoratesACakeAndACardOnEveryFrame) {
    struct Case {
        const char* frame;
        std::pair<int, int> cake, favorite;
    };
    for (const Case& c : {Case{"1080x1920", {1024, 1365}, {768, 1365}},
                          Case{"1536x2048", {768, 1024}, {768, 1024}},
                          Case{"1920x1080", {768, 1024}, {768, 1024}}}) {
        SCOPED_TRACE(c.frame);
        std::string dir = freshDir(std::string("autoplay_decoration_") + c.frame);
        RunResult r = runProgram(kBin,
                                 {"--headless", "--frame", c.frame, "--autoplay", "--data-dir",
                                  "data", "--storage-dir", "storage", "--trace", "trace.jsonl"},
                                 {}, 280, dir);
        EXPECT_EQ(r.status, 0) << r.err;
        auto log = logLines(dir + "/trace.jsonl");
        for (const char* step :
             {"Autoplay: tap a cake at", "Autoplay: tap a frosting at",
              "Autoplay: drag the frosting painted on the cake from", "Autoplay: tap an icing at",
              "Autoplay: tap an extra at", "Autoplay: tap another extra at",
              "Autoplay: drag the topper dragged from", "Autoplay: tap next: the cake is kept at",
              "Autoplay: tap a card at", "Autoplay: tap a card background at",
              "Autoplay: drag the colour painted on the card from", "Autoplay: tap a card extra at",
              "Autoplay: drag the sticker dragged from", "Autoplay: tap next: the card is kept at",
              "Autoplay: finished with status 0"})
            EXPECT_TRUE(has(log, step)) << step;
        EXPECT_EQ(pngSize(dir + "/data/cakeCache.png"), c.cake);
        EXPECT_EQ(pngSize(dir + "/data/cardCache.png"), (std::pair<int, int>{717, 624}));
        int favorites = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir + "/storage/Orvanta/fav")) {
            if (!e.is_regular_file()) continue;
            ++favorites;
            EXPECT_EQ(pngSize(e.path().string()), c.favorite) << e.path();
        }
        EXPECT_EQ(favorites, 2);
        // The cake and card screens went before the march, the only screens that say so in
        // those words; the ceremony says its own when it goes (for the booth, and at the end).
        auto march = std::find(log.begin(), log.end(), "Autoplay: the march into the church");
        EXPECT_EQ(std::count(log.begin(), march, "decoration release"), 2);
        EXPECT_EQ(std::count(log.begin(), log.end(), "decoration release"), 2);
        EXPECT_EQ(std::count(log.begin(), march, "ceremony release"), 0);
        EXPECT_GE(std::count(march, log.end(), "ceremony release"), 1);
    }
}

// A landscape screen: the game draws its nearest frame, 3:4 as high as the screen, in the
// middle, plum bars either side; the shot is the screen, and a script's screen point goes
// through the letterbox (the menu's start button at its place on the screen opens the map).
TEST(GameRun, ALandscapeScreenShowsTheNearestFrameLetterboxed) {
    std::string dir = freshDir("landscape");
    // start is at canvas (384, 200): frame pixel (405, 869) of 810 x 1080, 555 from the left.
    ASSERT_TRUE(writeText(dir + "/land.txt",
                          "wait 3\nshot menu.png\ntap 960 869\nwait 1\ndump map.json\n"));
    RunResult r = runProgram(kBin,
                             {"--headless", "--frame", "1920x1080", "--script", "land.txt",
                              "--data-dir", "data", "--storage-dir", "storage", "--screenshot-dir",
                              "out", "--trace", "trace.jsonl"},
                             {}, 120, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has(logLines(dir + "/trace.jsonl"),
                    "the 1920x1080 screen shows the game's nearest frame, 810x1080, letterboxed"));
    lace::RefPtr<lace::Image> shot = lace::adopt(new lace::Image());
    ASSERT_TRUE(shot->initWithImageFile(dir + "/out/menu.png"));
    ASSERT_EQ(shot->getWidth(), 1920);
    ASSERT_EQ(shot->getHeight(), 1080);
    auto pixel = [&](int x, int y) {
        const unsigned char* p = shot->getData() + (static_cast<size_t>(y) * 1920 + x) * 4;
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    for (int x : {0, 554, 1365, 1919}) EXPECT_EQ(pixel(x, 540), 0x3b243a) << "bar at x " << x;
    for (int x : {555, 1364}) EXPECT_NE(pixel(x, 540), 0x3b243a) << "frame at x " << x;
    EXPECT_NE(readText(dir + "/out/map.json").find("\"class\": \"MapLayer\""), std::string::npos)
        << "the tap on the screen reached the start button";
}

// The scripted dressing run (tests/cli/scripts/dress_bride.txt): its strokes make up the
// bride, its taps land on the rail, the four categories and their items, and its shots are
// written.
TEST(GameRun, ScriptedDressingOfTheBride) {
    std::string dir = freshDir("dress_bride");
    std::string script =
        (std::filesystem::path(ORVANTA_SOURCE_DIR) / "tests" / "cli" / "scripts" / "dress_bride.txt")
            .string();
    RunResult r =
        runProgram(kBin,
                   {"--headless", "--script", script, "--data-dir", "data", "--storage-dir",
                    "storage", "--trace", "trace.jsonl", "--screenshot-dir", "out"},
                   {}, 280, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* shot : {"makeup_0_clean.png", "makeup_4_done.png", "dress_rail.png",
                             "dress_accessories.png", "dress_map.png", "dress_march.png"})
        EXPECT_TRUE(exists(dir + "/out/" + shot)) << shot;
    EXPECT_TRUE(exists(dir + "/data/womanFaceCache.png"));
    EXPECT_TRUE(exists(dir + "/data/womanCache.png"));
    EXPECT_TRUE(exists(dir + "/data/manCache.png"));
    int added = 0, selected = 0, shots = 0;
    for (const auto& line : lines(readText(dir + "/trace.jsonl"))) {
        Json row;
        if (!parseJson(line, row)) continue;
        if (row["kind"].text == "frame") {
            // Each shot's frame (the makeup stages mid-stroke and peeling, the map, the rail,
            // the accessories, the march) covers at most twice the 1080 x 1920 frame.
            ++shots;
            EXPECT_LE(row["covered"].number, 2.0 * 1080 * 1920) << "shot " << shots << ": " << line;
            continue;
        }
        if (row["kind"].text != "sound") continue;
        if (row["op"].text != "effect.play") continue;
        // The lipstick's painting loop is the same sound.
        added += row["file"].text == "add.mp3" && !row["loop"].boolean;
        selected += row["file"].text == "select.mp3";
    }
    EXPECT_EQ(added, 5);  // a dress and four items
    EXPECT_EQ(selected, 4);
    EXPECT_EQ(shots, 16);
}

// A finger put on the makeup house, then the back key: the start-over question comes up
// over the map. Whether a second back closes it before the finger lifts on the house, or a
// back after the lift, the house does not open under the question and the program ends
// normally (freed memory is filled with garbage, so a question reporting to a map that
// has gone would not go unnoticed).
TEST(GameRun, AFingerHeldOnAHouseWhileTheStartOverQuestionComesUp) {
    const std::string start =
        "wait 3.2\ntap 532.7 1402.1\nwait 0.3\ntap 295.6 583.9\nwait 0.3\n"
        "down 939.4 1102.3\nwait 0.1\nkey back\nwait 0.1\n";
    struct Case {
        const char* name;
        std::string rest;
    };
    const Case cases[] = {
        {"back again, then the lift", "key back\nup 939.4 1102.3\nwait 1\n"},
        {"the lift, then back", "up 939.4 1102.3\nwait 0.5\nkey back\nwait 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = freshDir("held_on_a_house");
        ASSERT_TRUE(writeText(dir + "/script.txt", start + c.rest));
        RunResult r = runProgram(kBin,
                                 {"--headless", "--script", "script.txt", "--data-dir", "data",
                                  "--storage-dir", "storage", "--trace", "trace.jsonl"},
                                 {"MALLOC_PERTURB_=165"}, 120, dir);
        EXPECT_EQ(r.status, 0) << r.err;
        auto log = logLines(dir + "/trace.jsonl");
        EXPECT_TRUE(has(log, "backTag  DiaogOnBack"));
        EXPECT_FALSE(has(log, "the makeup screen is not built yet"));
    }
}

namespace {

// A whole wedding's autoplay in dir, on data folder `data` and the storage given.
std::vector<std::string> autoplayArgs(const std::string& data, const std::string& storage,
                                      const std::string& trace) {
    return {"--headless", "--autoplay",    "--data-dir", data,
            "--storage-dir", storage, "--trace", trace};
}

}  // namespace

// The final check counts what this run saved, not what the storage holds: on a read-only
// storage that holds an earlier run's two favorites and album copy, every save fails, and
// so does the run.
TEST(GameRun, AutoplaysFinalCheckCountsTheFilesThisRunWrote) {
    std::string dir = freshDir("autoplay_read_only");
    const std::string fav = dir + "/storage/Orvanta/fav";
    std::filesystem::create_directories(fav + "/thumbnail");
    for (const char* n : {"11.png", "12.png"}) {
        ASSERT_TRUE(writeText(fav + "/" + n, "an earlier favorite"));
        ASSERT_TRUE(writeText(fav + "/thumbnail/" + n, "its thumbnail"));
    }
    ASSERT_TRUE(writeText(dir + "/storage/Orvanta/13.jpg", "an earlier album copy"));
    // The storage turns read-only once the run has started (it checks its folders can be
    // written at start): a bind mount in a user and mount namespace of the program's own.
    RunResult probe = runProgram("/usr/bin/unshare",
                                 {"--user", "--map-root-user", "--mount", "sh", "-c",
                                  "mount --bind storage storage && "
                                  "mount -o remount,ro,bind storage storage"},
                                 {}, 30, dir);
    if (probe.status != 0) GTEST_SKIP() << "no read-only storage can be made here: " << probe.err;
    std::string command = "mount --bind storage storage && '" + kBin + "'";
    for (const std::string& a : autoplayArgs("data", "storage", "trace.jsonl"))
        command += " '" + a + "'";
    command += " & run=$!; until grep -q '\"frame\":' trace.jsonl 2>/dev/null; "
               "do sleep 0.05; done; mount -o remount,ro,bind storage storage && wait $run";
    RunResult r = runProgram("/usr/bin/unshare",
                             {"--user", "--map-root-user", "--mount", "sh", "-c", command}, {},
                             280, dir);
    auto log = logLines(dir + "/trace.jsonl");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(has(log, "Autoplay: 0 favorites saved, not 2"));
    EXPECT_TRUE(has(log, "Autoplay: not one album copy saved"));
    EXPECT_TRUE(has(log, "Autoplay: finished with status 1"));
}

// Two runs on one storage folder at once (two data folders), their clocks alike: every
// favorite and album copy of each is its own, whole, and both runs pass.
TEST(GameRun, TwoRunsOnOneStorageKeepEveryFavoriteOfEach) {
    std::string dir = freshDir("two_on_one_storage");
    Started a = startProgram(kBin, autoplayArgs("data1", "storage", "trace1.jsonl"), {}, dir);
    Started b = startProgram(kBin, autoplayArgs("data2", "storage", "trace2.jsonl"), {}, dir);
    ASSERT_GT(a.pid, 0) << a.error;
    ASSERT_GT(b.pid, 0) << b.error;
    RunResult ra = finishProgram(a, 280), rb = finishProgram(b, 280);
    EXPECT_EQ(ra.status, 0) << ra.err;
    EXPECT_EQ(rb.status, 0) << rb.err;
    const std::string fav = dir + "/storage/Orvanta/fav";
    std::vector<std::string> pictures, thumbnails, album;
    for (const auto& e : std::filesystem::directory_iterator(fav))
        if (e.is_regular_file()) pictures.push_back(e.path().filename().string());
    for (const auto& e : std::filesystem::directory_iterator(fav + "/thumbnail"))
        thumbnails.push_back(e.path().filename().string());
    for (const auto& e : std::filesystem::directory_iterator(dir + "/storage/Orvanta"))
        if (e.is_regular_file()) album.push_back(e.path().filename().string());
    std::sort(pictures.begin(), pictures.end());
    std::sort(thumbnails.begin(), thumbnails.end());
    EXPECT_EQ(pictures.size(), 4u);
    EXPECT_EQ(pictures, thumbnails);
    EXPECT_EQ(album.size(), 2u);
    for (const std::string& p : pictures) {
        EXPECT_NE(pngSize(fav + "/" + p).first, 0) << p;
        EXPECT_NE(pngSize(fav + "/thumbnail/" + p).first, 0) << p;
    }
}
