#include "lace/audio/MixerDevice.h"

#include <SDL.h>

#include "lace/base/Log.h"

namespace lace {

namespace {
std::weak_ptr<MixerDevice> g_device;

// The dummy device once opened, never destroyed: the process ends without waiting for it.
std::shared_ptr<MixerDevice>& parked() {
    static auto* device = new std::shared_ptr<MixerDevice>();
    return *device;
}
}  // namespace

std::shared_ptr<MixerDevice> MixerDevice::acquire(const char* driver, std::string* error) {
    const bool dummy = driver && std::string(driver) == "dummy";
    if (auto open = g_device.lock()) {
        // Only parked, and another driver asked for: that one gets a device of its own.
        const bool onlyParked = open == parked() && open.use_count() == 2;
        if (!onlyParked || dummy) return open;
        open.reset();
        parked().reset();
    }
    // An override, so that a headless run gets "dummy" whatever SDL_AUDIODRIVER says.
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    int rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (rc < 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        log("AudioEngine: this SDL_mixer cannot decode MP3 (%s)", Mix_GetError());
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) < 0) {
        if (error) *error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::shared_ptr<MixerDevice> device(new MixerDevice());
    g_device = device;
    if (dummy) parked() = device;
    return device;
}

MixerDevice::~MixerDevice() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Music* MixerDevice::loadMusic(const std::string& path) {
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) log("AudioEngine: cannot decode \"%s\": %s", path.c_str(), Mix_GetError());
    return music;
}

Mix_Chunk* MixerDevice::loadChunk(const std::string& path) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) log("AudioEngine: cannot decode \"%s\": %s", path.c_str(), Mix_GetError());
    return chunk;
}

}  // namespace lace
