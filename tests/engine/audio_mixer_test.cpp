#include <gtest/gtest.h>

#include "audio_fixtures.h"

using namespace lace;
using namespace audiotest;

namespace {

// Loops hold their channels: the mixer grows its channels for them, and past
// its limit drops a new effect with a log line instead of cutting a playing one.
TEST(AudioMixer, ChannelsGrowThenExtraEffectsAreDropped) {
    fs::path dir = makeTempDir("mixer");
    writeWav(dir / "loop.wav", 50);
    auto mixer = AudioBackendMixer::create("dummy");
    ASSERT_NE(mixer, nullptr);
    LogCapture logs;
    const std::string path = (dir / "loop.wav").string();
    for (unsigned int id = 1; id <= 70; ++id)
        mixer->playEffect(id, path, true, 1.0f, 0.0f, 1.0f);
    for (unsigned int id = 1; id <= 64; ++id)
        EXPECT_TRUE(mixer->isEffectPlaying(id)) << id;
    for (unsigned int id = 65; id <= 70; ++id)
        EXPECT_FALSE(mixer->isEffectPlaying(id)) << id;
    EXPECT_EQ(logs.countContaining("no free channel for \"" + path + "\""), 6);

    mixer->stopEffect(3);
    mixer->playEffect(71, path, true, 1.0f, 0.0f, 1.0f);
    EXPECT_TRUE(mixer->isEffectPlaying(71));
    EXPECT_EQ(logs.countContaining("no free channel"), 6);
    mixer.reset();
    fs::remove_all(dir);
}

}  // namespace
