// The real program plays the spine script headless on a phone and a tablet frame;
// its dumps, screenshots and trace show every step.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game_test_util.h"

namespace {

namespace fs = std::filesystem;

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first line of the trace at or after `from` that holds every part, or -1.
long findRow(const std::vector<std::string>& rows, std::initializer_list<std::string> parts,
             long from = 0) {
    for (long i = from; i < static_cast<long>(rows.size()); ++i) {
        bool all = true;
        for (const auto& p : parts)
            all = all && rows[i].find(p) != std::string::npos;
        if (all) return i;
    }
    return -1;
}

}  // namespace

TEST(SpineRun, TheScriptedMenuRunOnPhoneAndTablet) {
    for (const char* frame : {"1080x1920", "1536x2048"}) {
        SCOPED_TRACE(frame);
        std::string dir = std::string(ORVANTA_BINARY_DIR) + "/test-output/spine_" + frame;
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string command =
            std::string(ORVANTA_BIN) + " --headless --frame " + frame + " --assets " +
            ORVANTA_RESOURCES_DIR + " --data-dir " + dir + "/data --storage-dir " + dir +
            "/storage --trace " + dir + "/trace.jsonl --screenshot-dir " + dir + "/out --script " +
            ORVANTA_SOURCE_DIR + "/tests/game/spine_script.txt > " + dir + "/log.txt 2>&1";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readText(dir + "/log.txt");

        for (const char* shot : {"01_loading.png", "02_menu.png", "03_sound_off.png",
                                 "05_quit_dialog.png", "07_game.png"})
            EXPECT_TRUE(fs::file_size(dir + "/out/" + shot) > 1000) << shot;

        // The menu's three buttons once the couple has arrived; the desktop program has no
        // more-games page, so no more-games button, here or in the game.
        std::string menu = readText(dir + "/out/02_menu.json");
        for (const char* part :
             {"\"class\": \"Button\", \"tag\": 1", "\"class\": \"Button\", \"tag\": 3",
              "\"picture\": \"btn_sound.png\"", "\"picture\": \"couple.png\""})
            EXPECT_NE(menu.find(part), std::string::npos) << part;
        EXPECT_EQ(menu.find("MoreGameBtn"), std::string::npos);
        EXPECT_EQ(readText(dir + "/out/07_game.json").find("MoreGameBtn"), std::string::npos);
        EXPECT_NE(
            readText(dir + "/out/03_sound_off.json").find("\"picture\": \"btn_sound_off.png\""),
            std::string::npos);
        EXPECT_NE(readText(dir + "/out/04_sound_on.json").find("\"picture\": \"btn_sound.png\""),
                  std::string::npos);
        std::string dialog = readText(dir + "/out/05_quit_dialog.json");
        EXPECT_NE(dialog.find("\"class\": \"Dialog\""), std::string::npos);
        EXPECT_NE(dialog.find("\"text\": \"Are you sure you want to exit this game\""),
                  std::string::npos);
        EXPECT_EQ(readText(dir + "/out/06_dialog_closed.json").find("Dialog"), std::string::npos);
        std::string game = readText(dir + "/out/07_game.json");
        for (const char* part : {"\"class\": \"GameScene\"", "\"class\": \"WeddingStepHost\"",
                                 "\"class\": \"MapLayer\"", "\"tag\": 9999"})
            EXPECT_NE(game.find(part), std::string::npos) << part;

        // The trace, in order: the menu's music, the switch off and on (stored each time),
        // paused in the background, the dialog closed by the back key, start.
        auto rows = gametest::readLines(dir + "/trace.jsonl");
        long music = findRow(rows, {"\"music.play\"", "bg_JAMJ015.mp3", "\"loop\":true"});
        long news = findRow(rows, {"\"kind\":\"host\"", "\"op\":\"newsPopup\""});
        long off = findRow(rows, {"\"key\":\"game_music\"", "\"value\":false"}, music);
        long offStop = findRow(rows, {"\"op\":\"music.stop\""}, music + 1);
        long on = findRow(rows, {"\"key\":\"game_music\"", "\"value\":true"}, off);
        long replay = findRow(rows, {"\"music.play\"", "bg_JAMJ015.mp3"}, off);
        long pause = findRow(rows, {"\"op\":\"music.pause\""}, on);
        long resume = findRow(rows, {"\"op\":\"music.resume\""}, pause);
        long closed = findRow(rows, {"backTag  DiaogOnBack"}, resume);
        long start = findRow(rows, {"\"effect.play\"", "start.mp3"}, closed);
        long cleared = findRow(rows, {"\"op\":\"delete\"", "\"path\":\"manCache.png\""}, start);
        for (long at :
             {music, news, off, offStop, on, replay, pause, resume, closed, start, cleared})
            EXPECT_GE(at, 0);
        EXPECT_LT(offStop, on);
        EXPECT_GE(findRow(rows, {"\"kind\":\"file\"", "\"path\":\"UserDefault.xml\""}), 0);
        // One quit dialog only: the second back key closed it.
        EXPECT_EQ(findRow(rows, {"backTag  DiaogOnBack"}, closed + 1), -1);
    }
}
