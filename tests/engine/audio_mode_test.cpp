#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include <SDL.h>
#include <SDL_mixer.h>

#include "audio_fixtures.h"

using namespace lace;
using namespace audiotest;

namespace {

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class DriverEnv {
public:
    explicit DriverEnv(const char* value) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) _old = old;
        setenv("SDL_AUDIODRIVER", value, 1);
    }
    ~DriverEnv() {
        if (_old)
            setenv("SDL_AUDIODRIVER", _old->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> _old;
};

class AudioModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioEngine::end();
        dir = makeTempDir("mode");
        writeGarbage(dir / "broken.mp3");
        writeWav(dir / "bg.wav", 100);
        ASSERT_TRUE(Trace::open((dir / "trace.jsonl").string()));
    }
    void TearDown() override {
        AudioEngine::end();
        EXPECT_TRUE(Trace::close());
        fs::remove_all(dir);
    }
    std::string file(const char* name) const { return (dir / name).string(); }

    fs::path dir;
};

TEST_F(AudioModeTest, DesktopPlaysOnTheDeviceSdlOffers) {
    DriverEnv env("dummy");
    AudioEngine* engine = AudioEngine::getInstance();
    engine->setMode(AudioEngine::Mode::Desktop);
    EXPECT_STREQ(engine->getBackend()->name(), "mixer");
    engine->playBackgroundMusic(file("bg.wav"), true);
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
}

TEST_F(AudioModeTest, DesktopWithoutDeviceFallsBackToTracing) {
    DriverEnv env("no-such-driver");
    LogCapture logs;
    AudioEngine* engine = AudioEngine::getInstance();
    engine->setMode(AudioEngine::Mode::Desktop);
    EXPECT_STREQ(engine->getBackend()->name(), "trace");
    EXPECT_EQ(logs.countContaining("AudioEngine: no audio device"), 1);
    EXPECT_EQ(engine->playEffect(file("bg.wav"), true), 1u);
    engine->stopAllEffects();
    EXPECT_EQ(soundRows(dir / "trace.jsonl").size(), 2u);
}

// Headless decodes on "dummy" whatever the environment names, and lets go of
// that device, so a later desktop choice opens its own.
TEST_F(AudioModeTest, HeadlessDecodesOnTheDummyDriver) {
    DriverEnv env("no-such-driver");
    LogCapture logs;
    AudioEngine* engine = AudioEngine::getInstance();
    engine->setMode(AudioEngine::Mode::Headless);
    auto* backend = dynamic_cast<AudioBackendTrace*>(engine->getBackend());
    ASSERT_NE(backend, nullptr);
    EXPECT_TRUE(backend->checksDecoding());
    engine->playEffect(file("broken.mp3"));
    EXPECT_EQ(logs.countContaining("cannot decode \"" + file("broken.mp3") + "\""), 1);

    engine->setMode(AudioEngine::Mode::Desktop);
    EXPECT_STREQ(engine->getBackend()->name(), "trace");
}

// Headless opens the dummy driver for the first file it checks, and ending keeps that
// device open for the process (closing it waits for its thread to wake); a desktop choice
// afterwards still gets a device of its own.
TEST_F(AudioModeTest, HeadlessOpensTheDummyDriverOnFirstUseAndKeepsItToTheEnd) {
    {
        // A desktop choice on a driver that cannot open lets go of any device kept before.
        DriverEnv none("no-such-driver");
        AudioEngine::getInstance()->setMode(AudioEngine::Mode::Desktop);
        AudioEngine::end();
    }
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    AudioEngine* engine = AudioEngine::getInstance();
    engine->setMode(AudioEngine::Mode::Headless);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);  // nothing played yet
    engine->playEffect(file("bg.wav"));
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    AudioEngine::end();
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);  // still open

    // Headless again shares it; a file it could not decode still says so.
    LogCapture logs;
    engine = AudioEngine::getInstance();
    engine->setMode(AudioEngine::Mode::Headless);
    engine->playEffect(file("broken.mp3"));
    EXPECT_EQ(logs.countContaining("cannot decode \"" + file("broken.mp3") + "\""), 1);
    DriverEnv dummy("dummy");
    engine->setMode(AudioEngine::Mode::Desktop);
    EXPECT_STREQ(engine->getBackend()->name(), "mixer");
    engine->playBackgroundMusic(file("bg.wav"), true);
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
}

}  // namespace
