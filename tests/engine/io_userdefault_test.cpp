#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <sstream>

#include "io_test_util.h"
#include "lace/lace.h"

using namespace lace;
using iotest::LogRecorder;
using iotest::ScratchDir;

namespace {

class IoUserDefault : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->reset();
        ASSERT_TRUE(FileUtils::getInstance()->setWritablePath(dir.path()));
        UserDefault::destroyInstance();
    }
    void TearDown() override {
        EXPECT_TRUE(Trace::close());
        UserDefault::destroyInstance();
        FileUtils::getInstance()->reset();
    }
    ScratchDir dir;
};

// The settings as the file holds them, or nullopt when the file does not parse.
std::optional<ValueMap> readSettingsFile() {
    std::vector<unsigned char> data = iotest::readBytes(UserDefault::getFilePath());
    bool ok = false;
    ValueMap map = FileUtils::getValueMapFromData(reinterpret_cast<const char*>(data.data()),
                                                  data.size(), "settings", &ok);
    if (!ok) return std::nullopt;
    return map;
}

}  // namespace

TEST_F(IoUserDefault, ValuesSurviveAFlushAndARestart) {
    LogRecorder logs;
    auto* ud = UserDefault::getInstance();
    EXPECT_FALSE(ud->getBoolForKey("dress_key"));
    EXPECT_TRUE(ud->getBoolForKey("game_sound", true));
    EXPECT_TRUE(logs.has("no settings file"));

    ASSERT_TRUE(Trace::open(dir / "trace.jsonl"));
    ud->setBoolForKey("dress_key", true);
    ud->setBoolForKey("game_sound", false);
    ud->setBoolForKey("a<&>b", true);  // keys are escaped in the file
    EXPECT_TRUE(ud->flush());
    EXPECT_TRUE(Trace::close());

    UserDefault::destroyInstance();
    ud = UserDefault::getInstance();
    EXPECT_TRUE(ud->getBoolForKey("dress_key"));
    EXPECT_FALSE(ud->getBoolForKey("game_sound", true));
    EXPECT_TRUE(ud->getBoolForKey("a<&>b"));
    EXPECT_FALSE(ud->getBoolForKey("cake_key"));
    EXPECT_TRUE(ud->getBoolForKey("cake_key", true));

    std::string trace = FileUtils::getInstance()->getStringFromFile(dir / "trace.jsonl");
    EXPECT_NE(trace.find(R"("kind":"setting","key":"dress_key","value":true)"), std::string::npos);
    EXPECT_NE(trace.find(R"("kind":"setting","key":"game_sound","value":false)"),
              std::string::npos);
    EXPECT_NE(trace.find(R"("kind":"file","op":"write","dir":"data","path":"UserDefault.xml")"),
              std::string::npos)
        << trace;
}

TEST_F(IoUserDefault, BrokenFileReadsAsDefaults) {
    const char* broken[] = {"<plist><dict><key>dress_key</key><true/>", "", "\xff\xfe garbage"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        iotest::writeText(UserDefault::getFilePath(), text);
        UserDefault::destroyInstance();
        LogRecorder logs;
        EXPECT_FALSE(UserDefault::getInstance()->getBoolForKey("dress_key"));
        EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("game_music", true));
        EXPECT_TRUE(logs.hasAll({"UserDefault", "broken", "using defaults"})) << logs.joined();
        // The next flush replaces the broken file with a sound one.
        UserDefault::getInstance()->setBoolForKey("share_key", true);
        EXPECT_TRUE(UserDefault::getInstance()->flush());
        auto map = readSettingsFile();
        ASSERT_TRUE(map.has_value());
        EXPECT_EQ(map->at("share_key"), Value(true));
    }
}

// A child flushes two alternating sets of settings as fast as it can and is killed at
// random moments: every time the file must parse and hold one set or the other, whole.
TEST_F(IoUserDefault, KillDuringFlushLeavesOldOrNewSettings) {
    const int keys = 64;  // big enough that a kill can land inside a write
    auto setAll = [&](bool phase) {
        for (int k = 0; k < keys; ++k)
            UserDefault::getInstance()->setBoolForKey("key_" + std::to_string(k),
                                                      ((k % 3) == 0) == phase);
    };
    auto isSet = [&](const ValueMap& m, bool phase) {
        if (m.size() != size_t(keys)) return false;
        for (int k = 0; k < keys; ++k) {
            auto it = m.find("key_" + std::to_string(k));
            if (it == m.end() || it->second != Value(((k % 3) == 0) == phase)) return false;
        }
        return true;
    };
    setAll(true);
    ASSERT_TRUE(UserDefault::getInstance()->flush());

    std::mt19937 rng(12345);
    int killed = 0, sawOld = 0, sawNew = 0;
    for (int round = 0; round < 200; ++round) {
        int pipefd[2];
        ASSERT_EQ(pipe(pipefd), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipefd[0]);
            Log::setQuiet(true);
            UserDefault::destroyInstance();
            bool phase = false;
            for (;;) {
                setAll(phase);
                EXPECT_TRUE(UserDefault::getInstance()->flush());
                char c = 1;
                (void)!write(pipefd[1], &c, 1);  // one byte per finished flush
                phase = !phase;
            }
        }
        close(pipefd[1]);
        // Wait for one to three finished flushes, however slow the machine is, then kill
        // at a random moment of the flushes that follow.
        int flushes = std::uniform_int_distribution<int>(1, 3)(rng);
        for (int f = 0; f < flushes; ++f) {
            char c;
            ASSERT_EQ(read(pipefd[0], &c, 1), 1);
        }
        usleep(std::uniform_int_distribution<int>(0, 2000)(rng));
        kill(pid, SIGKILL);
        close(pipefd[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++killed;

        auto map = readSettingsFile();
        ASSERT_TRUE(map.has_value()) << "round " << round;
        bool old = isSet(*map, true), fresh = isSet(*map, false);
        ASSERT_TRUE(old || fresh) << "round " << round << ": a mixed or partial settings file";
        sawOld += old;
        sawNew += fresh;
    }
    // A kill inside a write leaves its temporary file; the next start clears them.
    UserDefault::destroyInstance();
    UserDefault::getInstance()->getBoolForKey("key_0");
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << e.path();
    EXPECT_EQ(killed, 200);
    RecordProperty("old", sawOld);
    RecordProperty("new", sawNew);
    // Both outcomes occur, so the kills really land at different moments of the loop.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

// The end of a run writes a change the game made and did not flush, and only then.
TEST_F(IoUserDefault, TheEndOfARunFlushesAChangeNotYetWritten) {
    auto* ud = UserDefault::getInstance();
    ud->setBoolForKey("game_sound", true);
    ASSERT_TRUE(ud->flush());
    std::filesystem::remove(UserDefault::getFilePath());
    ud->setBoolForKey("game_sound", true);  // the value it has: nothing to write
    lace::shutdown();
    EXPECT_FALSE(std::filesystem::exists(UserDefault::getFilePath()));

    ud->setBoolForKey("dress_key", true);
    lace::shutdown();
    auto map = readSettingsFile();
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ((*map)["dress_key"], Value(true));
    EXPECT_EQ((*map)["game_sound"], Value(true));
}

// Settings that cannot be written at the end of a run (a folder stands where the file goes)
// are named as lost, not passed over in silence; with nothing changed, nothing is said.
TEST_F(IoUserDefault, TheEndOfARunSaysWhenTheChangesCannotBeWritten) {
    std::filesystem::create_directories(UserDefault::getFilePath() + "/in-the-way");
    auto* ud = UserDefault::getInstance();
    ud->setBoolForKey("dress_key", true);
    LogRecorder logs;
    lace::shutdown();
    EXPECT_TRUE(logs.hasAll({"cannot write", "UserDefault.xml"})) << logs.joined();
    EXPECT_TRUE(logs.has("UserDefault: the settings changed in this run are not saved"))
        << logs.joined();

    UserDefault::destroyInstance();
    LogRecorder quiet;
    lace::shutdown();
    EXPECT_FALSE(quiet.has("not saved")) << quiet.joined();
}
