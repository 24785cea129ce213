// Internal to the window library: SDL's audio subsystem and SDL_mixer, opened
// once per process and shared by whoever holds it (the mixer backends). Closed
// when the last holder lets go, except a device on the "dummy" driver: that one
// plays nothing and stays open for the process (closing waits for its thread to wake, up to three buffers' time),
// to be shared again, or closed when a device on another driver is asked for.
//
// SDL_mixer itself (with the codec libraries it pulls in) is loaded when the
// first device is asked for, not with the window library. Its functions are
// called through mixer(), which is valid while a device is held.
#pragma once

#include <SDL_mixer.h>

#include <memory>
#include <string>

namespace lace {

// The SDL_mixer functions the audio module uses, as loaded.
struct MixerApi {
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&Mix_PausedMusic) PausedMusic = nullptr;
    decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_SetPanning) SetPanning = nullptr;
};
const MixerApi& mixer();

class MixerDevice {
public:
    // The open device, or null with the reason in *error. driver is an SDL
    // audio driver name ("dummy"), or null for SDL's own choice. If a device
    // is already open it is shared, whatever its driver.
    static std::shared_ptr<MixerDevice> acquire(const char* driver, std::string* error);
    ~MixerDevice();
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    // Null, with a log line naming the file, when it cannot be decoded.
    [[nodiscard]] static Mix_Music* loadMusic(const std::string& path);
    [[nodiscard]] static Mix_Chunk* loadChunk(const std::string& path);

private:
    MixerDevice() = default;
};

}  // namespace lace
