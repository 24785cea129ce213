#include "lace/audio/MixerDevice.h"

#include <SDL.h>

#include "lace/base/Log.h"
#include "lace/platform/SDLLog.h"

namespace lace {

namespace {
std::weak_ptr<MixerDevice> g_device;
}

std::shared_ptr<MixerDevice> MixerDevice::acquire(const char* driver, std::string* error) {
    if (auto open = g_device.lock()) return open;
    routeSDLLog();
    // The sound system's own complaints (no card, no server) belong in the log, not on
    // the terminal: the line below says what it means for the game.
    StderrCapture quiet("audio device: ");
    // An override, so that a headless run gets "dummy" whatever SDL_AUDIODRIVER says.
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    int rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (rc < 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        logWarning("AudioEngine: this SDL_mixer cannot decode MP3 (%s)", Mix_GetError());
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) < 0) {
        if (error) *error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::shared_ptr<MixerDevice> device(new MixerDevice());
    g_device = device;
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
    Mix_Music* music = nullptr;
    {
        StderrCapture quiet("audio decoder: ");
        music = Mix_LoadMUS(path.c_str());
    }
    if (!music) logWarning("AudioEngine: cannot decode \"%s\": %s", path.c_str(), Mix_GetError());
    return music;
}

Mix_Chunk* MixerDevice::loadChunk(const std::string& path) {
    Mix_Chunk* chunk = nullptr;
    {
        StderrCapture quiet("audio decoder: ");
        chunk = Mix_LoadWAV(path.c_str());
    }
    if (!chunk) logWarning("AudioEngine: cannot decode \"%s\": %s", path.c_str(), Mix_GetError());
    return chunk;
}

}  // namespace lace
