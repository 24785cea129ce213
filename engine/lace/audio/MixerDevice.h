// Internal to the audio module: SDL's audio subsystem and SDL_mixer, opened
// once per process and shared by whoever holds it (the mixer backend, or the
// trace backend's decode check). Closed when the last holder lets go, except
// a device on the "dummy" driver: that one plays nothing and stays open for the
// process (closing waits for its thread to wake, up to three buffers' time),
// to be shared again, or closed when a device on another driver is asked for.
#pragma once

#include <SDL_mixer.h>

#include <memory>
#include <string>

namespace lace {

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
    static Mix_Music* loadMusic(const std::string& path);
    static Mix_Chunk* loadChunk(const std::string& path);

private:
    MixerDevice() = default;
};

}  // namespace lace
