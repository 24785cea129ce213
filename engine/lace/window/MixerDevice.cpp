#include "lace/window/MixerDevice.h"

#include <SDL.h>
#include <dlfcn.h>

#include <type_traits>

#include "lace/base/Log.h"
#include "lace/window/SDLLog.h"

namespace lace {

namespace {
std::weak_ptr<MixerDevice> g_device;

MixerApi g_api;

// Loads SDL_mixer once (kept for the process); false with the reason in *error.
bool loadMixer(std::string* error) {
    static bool loaded = false;
    static std::string failure;
    if (loaded) return true;
    if (!failure.empty()) {
        if (error) *error = failure;
        return false;
    }
    bool all = true;
#ifdef __EMSCRIPTEN__
    // The browser build links its own static SDL_mixer: nothing to load.
    (void)error;
#define LACE_MIXER_BIND(field, name) g_api.field = &name
#else
    // Its own symbols stay out of the program's lookups; SDL is the program's own.
    void* lib = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        failure = std::string("cannot load SDL_mixer: ") + (why ? why : "unknown reason");
        if (error) *error = failure;
        return false;
    }
    auto bind = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
        all = all && fn != nullptr;
    };
#define LACE_MIXER_BIND(field, name) bind(g_api.field, #name)
#endif
    LACE_MIXER_BIND(Init, Mix_Init);
    LACE_MIXER_BIND(Quit, Mix_Quit);
    LACE_MIXER_BIND(OpenAudio, Mix_OpenAudio);
    LACE_MIXER_BIND(CloseAudio, Mix_CloseAudio);
    LACE_MIXER_BIND(QuerySpec, Mix_QuerySpec);
    LACE_MIXER_BIND(AllocateChannels, Mix_AllocateChannels);
    LACE_MIXER_BIND(LoadMUS, Mix_LoadMUS);
    LACE_MIXER_BIND(LoadWAV_RW, Mix_LoadWAV_RW);
    LACE_MIXER_BIND(FreeMusic, Mix_FreeMusic);
    LACE_MIXER_BIND(FreeChunk, Mix_FreeChunk);
    LACE_MIXER_BIND(PlayMusic, Mix_PlayMusic);
    LACE_MIXER_BIND(HaltMusic, Mix_HaltMusic);
    LACE_MIXER_BIND(PauseMusic, Mix_PauseMusic);
    LACE_MIXER_BIND(ResumeMusic, Mix_ResumeMusic);
    LACE_MIXER_BIND(PausedMusic, Mix_PausedMusic);
    LACE_MIXER_BIND(PlayingMusic, Mix_PlayingMusic);
    LACE_MIXER_BIND(VolumeMusic, Mix_VolumeMusic);
    LACE_MIXER_BIND(PlayChannelTimed, Mix_PlayChannelTimed);
    LACE_MIXER_BIND(HaltChannel, Mix_HaltChannel);
    LACE_MIXER_BIND(Playing, Mix_Playing);
    LACE_MIXER_BIND(Volume, Mix_Volume);
    LACE_MIXER_BIND(SetPanning, Mix_SetPanning);
#undef LACE_MIXER_BIND
    if (!all) {
        failure = "this SDL_mixer lacks a function the engine uses";
        if (error) *error = failure;
        return false;
    }
    loaded = true;
    return true;
}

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
    if (!loadMixer(error)) return nullptr;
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
    if ((g_api.Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        logWarning("AudioEngine: this SDL_mixer cannot decode MP3 (%s)", SDL_GetError());
    }
    if (g_api.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) < 0) {
        if (error) *error = SDL_GetError();
        g_api.Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::shared_ptr<MixerDevice> device(new MixerDevice());
    g_device = device;
    if (dummy) parked() = device;
    return device;
}

const MixerApi& mixer() {
    return g_api;
}

MixerDevice::~MixerDevice() {
    g_api.HaltChannel(-1);
    g_api.HaltMusic();
    g_api.CloseAudio();
    g_api.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Music* MixerDevice::loadMusic(const std::string& path) {
    Mix_Music* music = nullptr;
    {
        StderrCapture quiet("audio decoder: ");
        music = g_api.LoadMUS(path.c_str());
    }
    if (!music) logWarning("AudioEngine: cannot decode \"%s\": %s", path.c_str(), SDL_GetError());
    return music;
}

Mix_Chunk* MixerDevice::loadChunk(const std::string& path) {
    Mix_Chunk* chunk = nullptr;
    {
        StderrCapture quiet("audio decoder: ");
        chunk = g_api.LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    }
    if (!chunk) logWarning("AudioEngine: cannot decode \"%s\": %s", path.c_str(), SDL_GetError());
    return chunk;
}

}  // namespace lace
