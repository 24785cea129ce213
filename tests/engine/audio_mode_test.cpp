#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include <SDL.h>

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

// What the desktop program hands the engine: the window library's mixer on SDL's choice.
std::unique_ptr<AudioBackend> openMixer(std::string* error) {
    return AudioBackendMixer::create(nullptr, error);
}

TEST_F(AudioModeTest, DesktopPlaysOnTheDeviceSdlOffers) {
    DriverEnv env("dummy");
    AudioEngine* engine = AudioEngine::getInstance();
    engine->setMode(AudioEngine::Mode::Desktop, openMixer);
    EXPECT_STREQ(engine->getBackend()->name(), "mixer");
    engine->playBackgroundMusic(file("bg.wav"), true);
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
}

// No device, or nothing to open one with: traced only, and the log says why.
TEST_F(AudioModeTest, DesktopWithoutDeviceFallsBackToTracing) {
    DriverEnv env("no-such-driver");
    const struct {
        const char* label;
        AudioEngine::DeviceOpener opener;
        const char* why;
    } cases[] = {
        {"no device", openMixer, "AudioEngine: no audio device ("},
        {"no opener", nullptr, "AudioEngine: no audio device (this program has no sound device)"},
    };
    for (const auto& c : cases) {
        LogCapture logs;
        AudioEngine* engine = AudioEngine::getInstance();
        engine->setMode(AudioEngine::Mode::Desktop, c.opener);
        EXPECT_STREQ(engine->getBackend()->name(), "trace") << c.label;
        EXPECT_EQ(logs.countContaining(c.why), 1) << c.label;
        EXPECT_EQ(engine->playEffect(file("bg.wav"), true), 1u) << c.label;
        engine->stopAllEffects();
        AudioEngine::end();
    }
    EXPECT_EQ(soundRows(dir / "trace.jsonl").size(), 4u);
}

// Headless checks every file without a sound device, whatever the environment names: SDL's
// audio never starts, and a desktop choice afterwards still opens its own device.
TEST_F(AudioModeTest, HeadlessChecksEachFileWithoutADevice) {
    {
        // A desktop choice on a driver that cannot open lets go of any device kept before.
        DriverEnv none("no-such-driver");
        AudioEngine::getInstance()->setMode(AudioEngine::Mode::Desktop, openMixer);
        AudioEngine::end();
    }
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    DriverEnv env("no-such-driver");
    LogCapture logs;
    AudioEngine* engine = AudioEngine::getInstance();
    engine->setMode(AudioEngine::Mode::Headless);
    auto* backend = dynamic_cast<AudioBackendTrace*>(engine->getBackend());
    ASSERT_NE(backend, nullptr);
    EXPECT_TRUE(backend->checksDecoding());
    engine->playBackgroundMusic(file("bg.wav"), true);
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    engine->playEffect(file("broken.mp3"));
    engine->playEffect(file("broken.mp3"));
    EXPECT_EQ(logs.countContaining("cannot decode \"" + file("broken.mp3") + "\""), 1);
    engine->playBackgroundMusic(file("broken.mp3"), true);
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    EXPECT_EQ(logs.countContaining("cannot decode"), 2);  // once as an effect, once as music
    EXPECT_TRUE(backend->checksDecoding());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    DriverEnv dummy("dummy");
    engine->setMode(AudioEngine::Mode::Desktop, openMixer);
    EXPECT_STREQ(engine->getBackend()->name(), "mixer");
    engine->playBackgroundMusic(file("bg.wav"), true);
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
}

}  // namespace
