// Whether a sound file would play: a headless run plays nothing, yet a file the desktop's
// mixer could not decode must show as a log line. MP3 (the game's sounds) goes through
// libmpg123, the decoder the desktop's mixer plays MP3 with, loaded when the first file is
// checked; a WAVE file needs a format and data chunk the mixer reads. Nothing here opens a
// sound device or touches the window system.
#pragma once

#include <string>

namespace lace {

enum class SoundUse {
    Music,   // opened and read as a stream: its first frames must decode
    Effect,  // decoded whole into memory: every frame must
};

enum class SoundVerdict { Decodes, Broken, Unchecked };

// Unchecked (with the reason in *why) when the decoder cannot be loaded, so no verdict is
// possible; Broken with the decoder's reason in *why.
SoundVerdict checkSound(const std::string& path, SoundUse use, std::string* why);

}  // namespace lace
