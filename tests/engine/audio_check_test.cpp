/*
 * Builds a folder of sound files, whole, cut short, malformed and empty, and asks two judges about
 * each: checkSound, which gives a verdict and a reason, and the mixer, which simply tries to load
 * it. Both must match the same table, once for music and once for effects. The WAVE files are put
 * together byte by byte, so that a single chunk or field can be left out or changed.
 */
#include <gtest/gtest.h>

#include "audio_fixtures.h"
#include "lace/audio/SoundCheck.h"
#include "lace/window/MixerDevice.h"

using namespace lace;
using namespace audiotest;

namespace {

// A RIFF WAVE file of the given chunks (each id and its bytes).
std::string riff(const std::vector<std::pair<std::string, std::string>>& chunks) {
    // RIFF sizes are 32 bits with the lowest byte first, written out by hand so that the result
    // does not depend on the machine's byte order.
    auto u32 = [](uint32_t v) {
        std::string b;
        for (int i = 0; i < 4; ++i)
            b += static_cast<char>((v >> (8 * i)) & 0xff);
        return b;
    };
    // The form name counts towards the size in the RIFF header, so it goes into the body first; a
    // file with one 16-byte chunk gives 4 + 8 + 16 = 28.
    std::string body = "WAVE";
    for (const auto& [id, bytes] : chunks)
        body += id + u32(static_cast<uint32_t>(bytes.size())) + bytes;
    return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

// A fmt chunk: format tag, mono, 8 kHz, bits a sample.
std::string fmt(uint16_t tag, char bits = 16) {
    // Zeros first: the high bytes not set below, such as those of the sample rate, must be 0.
    std::string b(16, '\0');
    b[0] = static_cast<char>(tag & 0xff);
    b[1] = static_cast<char>(tag >> 8);
    b[2] = 1;
    b[4] = static_cast<char>(0x40);  // 8000 = 0x1f40
    b[5] = 0x1f;
    b[8] = static_cast<char>(0x80);  // 16000 bytes a second
    b[9] = 0x3e;
    b[12] = 2;
    b[14] = bits;
    return b;
}

// The headless check and the desktop's mixer (SDL_mixer on the dummy driver) give the same
// verdict on every file, as music and as an effect.
TEST(SoundCheck, AgreesWithTheDesktopMixer) {
    fs::path dir = makeTempDir("check");
    writeWav(dir / "tone.wav", 100);
    ASSERT_TRUE(writeMp3(dir / "tone.mp3"));
    const std::string mp3 = [&] {
        std::ifstream in(dir / "tone.mp3", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // Half an MP3 still holds whole frames from its start, so the table expects it to decode.
    writeBytes(dir / "half.mp3", mp3.substr(0, mp3.size() / 2));
    writeGarbage(dir / "text.mp3");
    writeBytes(dir / "empty.mp3", "");
    writeBytes(dir / "nodata.wav", riff({{"fmt ", fmt(1)}}));
    writeBytes(dir / "nofmt.wav", riff({{"data", std::string(64, '\0')}}));
    writeBytes(dir / "mpeg.wav", riff({{"fmt ", fmt(0x55)}, {"data", std::string(64, '\0')}}));
    writeBytes(dir / "float.wav", riff({{"fmt ", fmt(3, 32)}, {"data", std::string(64, '\0')}}));
    // Same tag as float.wav but 16 bits a sample instead of 32, and that alone turns the verdict
    // to broken.
    writeBytes(dir / "float16.wav", riff({{"fmt ", fmt(3)}, {"data", std::string(64, '\0')}}));

    const struct {
        const char* name;
        bool music, effect;
    } cases[] = {
        {"tone.wav", true, true},    {"tone.mp3", true, true},   {"half.mp3", true, true},
        {"text.mp3", false, false},  {"empty.mp3", false, false}, {"nodata.wav", false, false},
        {"nofmt.wav", false, false}, {"mpeg.wav", false, false}, {"float.wav", true, true},
        {"float16.wav", false, false},
    };
    std::string error;
    // Held until the test ends, as the loads in the loop are made with the mixer.
    auto device = MixerDevice::acquire("dummy", &error);
    ASSERT_NE(device, nullptr) << error;
    for (const auto& c : cases) {
        const std::string path = (dir / c.name).string();
        std::string why;
        const SoundVerdict music = checkSound(path, SoundUse::Music, &why);
        EXPECT_EQ(music, c.music ? SoundVerdict::Decodes : SoundVerdict::Broken) << c.name << why;
        // A reason is given exactly when the file is refused, so a caller can rely on the text
        // being there.
        EXPECT_EQ(!c.music, !why.empty()) << c.name << ": " << why;
        // Emptied so that the reason from the music check cannot count for the effect check.
        why.clear();
        const SoundVerdict effect = checkSound(path, SoundUse::Effect, &why);
        EXPECT_EQ(effect, c.effect ? SoundVerdict::Decodes : SoundVerdict::Broken) << c.name;
        EXPECT_EQ(!c.effect, !why.empty()) << c.name << ": " << why;

        // The mixer's verdict is whether it returns an object; what it did load is given back at
        // once.
        Mix_Music* m = MixerDevice::loadMusic(path);
        EXPECT_EQ(m != nullptr, c.music) << c.name << " as the mixer's music";
        if (m) mixer().FreeMusic(m);
        Mix_Chunk* chunk = MixerDevice::loadChunk(path);
        EXPECT_EQ(chunk != nullptr, c.effect) << c.name << " as the mixer's effect";
        if (chunk) mixer().FreeChunk(chunk);
    }
    fs::remove_all(dir);
}

}  // namespace
