// The sound player over the engine's audio: the one switch, the remembered track,
// and the stored switch surviving a kill and a restart.
#include <gtest/gtest.h>

#include <csignal>

#include "framework/SoundPlayer.h"
#include "game_test_util.h"
#include "lace/lace.h"

namespace {

// Sound files only need to exist: the recording backend never decodes them.
void makeSoundFiles(const std::string& dir) {
    // The name is appended with no separator, so dir has to end in one.
    for (const char* name : {"bg_JAMJ015.mp3", "start.mp3", "next.mp3", "loop.mp3", "a.mp3"})
        gametest::writeText(dir + name, "not really sound");
}

// Points the engine at one test's folders. The UserDefault instance is dropped last, so the next
// getInstance loads from the new data folder and not from values already in memory. A failed
// ASSERT returns from this function only; the caller carries on.
void useFolders(const std::string& resources, const std::string& data) {
    lace::FileUtils* files = lace::FileUtils::getInstance();
    files->reset();
    files->setResourceRoot(resources);
    ASSERT_TRUE(files->setWritablePath(data));
    lace::UserDefault::destroyInstance();
}

// Drops the instance in memory first, so the answer comes from the file under data. A missing key
// reads as true, so a false result shows that the key was really stored.
bool storedBool(const std::string& data, const char* key) {
    EXPECT_TRUE(lace::FileUtils::getInstance()->setWritablePath(data));
    lace::UserDefault::destroyInstance();
    return lace::UserDefault::getInstance()->getBoolForKey(key, true);
}

class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        makeSoundFiles(_dir.path());
        std::filesystem::create_directories(_dir / "data");
        useFolders(_dir.path(), _dir / "data");
        lace::AudioEngine::getInstance()->useBackend(
            std::make_unique<gametest::RecordingAudio>(&calls));
    }
    void TearDown() override {
        // The backend was handed a pointer to calls, so the engine is ended here, while the
        // fixture's members still exist.
        lace::AudioEngine::end();
        lace::UserDefault::destroyInstance();
        lace::FileUtils::getInstance()->reset();
    }
    // The switch is process-wide: bring it to the state a test starts from.
    void switchTo(bool on) {
        // setMusic flips the switch and takes no value, so it is called only when the state
        // differs. The clear then drops what the flip and the new backend recorded.
        if (SoundPlayer::getInstance().getBgMusic() != on) SoundPlayer::getInstance().setMusic();
        calls.clear();
    }

    gametest::ScratchDir _dir;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(SoundPlayerTest, TheTrackPlayingIsNeitherRestartedNorRewound) {
    switchTo(true);
    SoundPlayer& player = SoundPlayer::getInstance();
    // The player outlives each test and may still remember a track from another one. No other test
    // here asks for a.mp3, so this request always counts as a new track.
    player.playBackGroundMusic("a.mp3");
    EXPECT_EQ(calls, (Calls{"music.stop", "music.volume 0.5", "music.play a.mp3 loop"}));
    calls.clear();
    player.playBackGroundMusic("a.mp3");
    EXPECT_TRUE(calls.empty());
    player.playBackGroundMusic("bg_JAMJ015.mp3");
    EXPECT_EQ(calls, (Calls{"music.stop", "music.volume 0.5", "music.play bg_JAMJ015.mp3 loop"}));
}

TEST_F(SoundPlayerTest, SwitchedOffRemembersTheTrackThatSwitchingOnStarts) {
    switchTo(false);
    SoundPlayer& player = SoundPlayer::getInstance();
    player.playBackGroundMusic("loop.mp3");
    // Replaces loop.mp3 as the remembered track: only the last request made while off is started
    // later.
    player.playBackGroundMusic("bg_JAMJ015.mp3");
    player.playEffect("start.mp3");
    EXPECT_EQ(player.playEffectLoop("loop.mp3"), 0u);
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty vector.
    EXPECT_TRUE(calls.empty()) << calls.front();

    player.setMusic();
    EXPECT_TRUE(player.getBgMusic());
    EXPECT_EQ(calls, (Calls{"music.volume 0.5", "music.play bg_JAMJ015.mp3 loop"}));
    calls.clear();
    player.setMusic();
    EXPECT_EQ(calls, (Calls{"music.stop"}));
}

TEST_F(SoundPlayerTest, EffectsPlayOnceOrLoopWhileTheSwitchIsOn) {
    switchTo(true);
    SoundPlayer& player = SoundPlayer::getInstance();
    player.playEffect("next.mp3");
    unsigned int id = player.playEffectLoop("loop.mp3");
    EXPECT_NE(id, 0u);
    player.stopEffectLoop(static_cast<int>(id));
    player.stopAllEffect();
    // The volume is recorded once, for the single effect; the looped one records none of its own.
    EXPECT_EQ(calls, (Calls{"effect.volume 1", "effect.play next.mp3", "effect.play loop.mp3 loop",
                            "effect.stop " + std::to_string(id), "effect.stopAll"}));
}

TEST_F(SoundPlayerTest, PauseAndResumeActOnTheChannelWhateverTheSwitch) {
    switchTo(false);
    SoundPlayer::getInstance().pauseBackGroundMusic();
    SoundPlayer::getInstance().resumeBackGroundMusic();
    EXPECT_EQ(calls, (Calls{"music.pause", "music.resume"}));
}

TEST_F(SoundPlayerTest, SetMusicStoresBothKeysAtOnce) {
    switchTo(true);
    SoundPlayer::getInstance().setMusic();
    // Read back from the file, not from memory.
    EXPECT_FALSE(storedBool(_dir / "data", "game_sound"));
    EXPECT_FALSE(storedBool(_dir / "data", "game_music"));
    SoundPlayer::getInstance().setMusic();
    // The false read above proved that the keys exist, so true here is a stored value and not the
    // default.
    EXPECT_TRUE(storedBool(_dir / "data", "game_sound"));
    EXPECT_TRUE(storedBool(_dir / "data", "game_music"));
}

// --- in a fresh process: the switch as a new run finds it -------------------------------

namespace {

// Filled in place through a reference, because the backend is given the address of calls.
struct Child {
    std::string resources, data;
    std::vector<std::string> calls;
};

// Only runs when started by a parent test below.
bool childSetUp(Child& c) {
    const char* res = gametest::childEnv("SOUND_CHILD_RESOURCES");
    const char* data = gametest::childEnv("SOUND_CHILD_DATA");
    // In an ordinary run of the whole suite the variables are unset, and the child tests skip
    // themselves.
    if (!res || !data) return false;
    c.resources = res;
    c.data = data;
    // Comes before the first use of SoundPlayer in this process, so the player finds the switch
    // stored in these folders.
    useFolders(c.resources, c.data);
    lace::AudioEngine::getInstance()->useBackend(
        std::make_unique<gametest::RecordingAudio>(&c.calls));
    c.calls.clear();  // the volumes a new backend is given
    return true;
}

}  // namespace

TEST(SoundSwitchChild, ToggleThenKill) {
    Child c;
    if (!childSetUp(c)) GTEST_SKIP() << "started by SoundSwitchRestart";
    ASSERT_TRUE(SoundPlayer::getInstance().getBgMusic());
    SoundPlayer::getInstance().setMusic();
    // SIGKILL cannot be caught: no destructor or exit handler runs, so whatever the parent finds
    // in the file was written during setMusic.
    std::raise(SIGKILL);
}

TEST(SoundSwitchChild, StartsSilentFromTheStoredSwitch) {
    Child c;
    if (!childSetUp(c)) GTEST_SKIP() << "started by SoundSwitchRestart";
    SoundPlayer& player = SoundPlayer::getInstance();
    ASSERT_FALSE(player.getBgMusic());
    player.playBackGroundMusic("bg_JAMJ015.mp3");
    player.playEffect("start.mp3");
    EXPECT_TRUE(c.calls.empty());
}

TEST(SoundSwitchChild, SwitchingOnBeforeAnyTrackAsksForThePlaceholder) {
    Child c;
    if (!childSetUp(c)) GTEST_SKIP() << "started by SoundSwitchRestart";
    gametest::LogRecorder log;
    ASSERT_FALSE(SoundPlayer::getInstance().getBgMusic());
    SoundPlayer::getInstance().setMusic();
    // " " is no file: the engine logs it and the device is never asked to play.
    ASSERT_FALSE(c.calls.empty());
    EXPECT_EQ(c.calls.front(), "music.volume 0.5");
    for (const auto& call : c.calls)
        EXPECT_EQ(call.find("music.play"), std::string::npos) << call;
    EXPECT_TRUE(log.has("\" \""));
}

TEST(SoundSwitchRestart, SurvivesAKillRightAfterSetMusic) {
    gametest::ScratchDir dir;
    makeSoundFiles(dir.path());
    std::filesystem::create_directories(dir / "data");
    std::map<std::string, std::string> env = {{"SOUND_CHILD_RESOURCES", dir.path()},
                                              {"SOUND_CHILD_DATA", dir / "data"}};
    // Death by a signal is reported the shell's way, 128 plus its number: 128 + 9 = 137.
    EXPECT_EQ(gametest::runTestInChild("SoundSwitchChild.ToggleThenKill", env), 128 + SIGKILL);
    EXPECT_FALSE(storedBool(dir / "data", "game_sound"));
    EXPECT_FALSE(storedBool(dir / "data", "game_music"));
    // The children share one data folder and must run in this order: the first turns the switch
    // from on to off, this one leaves it off, the last turns it on again.
    EXPECT_EQ(gametest::runTestInChild("SoundSwitchChild.StartsSilentFromTheStoredSwitch", env), 0);
    EXPECT_EQ(gametest::runTestInChild(
                  "SoundSwitchChild.SwitchingOnBeforeAnyTrackAsksForThePlaceholder", env),
              0);
    EXPECT_TRUE(storedBool(dir / "data", "game_music"));
    // There is no fixture here, so the test itself resets the shared engine objects that
    // storedBool pointed at dir.
    lace::UserDefault::destroyInstance();
    lace::FileUtils::getInstance()->reset();
}
