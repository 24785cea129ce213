/*
 * Loads SDL_mixer at run time and shares one open audio device among its holders. acquire returns
 * the device already open or else loads the library, starts SDL's audio and opens the output; the
 * destructor undoes those last steps when the final reference goes. The function table behind
 * mixer() is empty until acquire has loaded the library, so hold a device while calling through it
 * or using the load functions.
 */
#include "lace/audio/MixerDevice.h"

#include <SDL.h>
#include <dlfcn.h>

#include <type_traits>

#include "lace/base/Log.h"

namespace lace {

namespace {
// Weak, so it does not keep the device open by itself; once the last holder lets go, lock() fails
// and acquire opens a new one.
std::weak_ptr<MixerDevice> g_device;

MixerApi g_api;

// Loads SDL_mixer once (kept for the process); false with the reason in *error.
bool loadMixer(std::string* error) {
    static bool loaded = false;
    static std::string failure;
    if (loaded) return true;
    // A failed load is final: later calls get the stored reason without trying again.
    if (!failure.empty()) {
        if (error) *error = failure;
        return false;
    }
    // Its own symbols stay out of the program's lookups; SDL is the program's own.
    void* lib = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        failure = std::string("cannot load SDL_mixer: ") + (why ? why : "unknown reason");
        if (error) *error = failure;
        return false;
    }
    bool all = true;
    // decltype(fn) is a reference type here, which a dlsym result cannot be cast to as needed, so
    // the reference is stripped first. One missing name leaves all false, whatever is found after
    // it.
    auto bind = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
        all = all && fn != nullptr;
    };
    MixerApi& a = g_api;
    bind(a.Init, "Mix_Init");
    bind(a.Quit, "Mix_Quit");
    bind(a.OpenAudio, "Mix_OpenAudio");
    bind(a.CloseAudio, "Mix_CloseAudio");
    bind(a.QuerySpec, "Mix_QuerySpec");
    bind(a.AllocateChannels, "Mix_AllocateChannels");
    bind(a.LoadMUS, "Mix_LoadMUS");
    bind(a.LoadWAV_RW, "Mix_LoadWAV_RW");
    bind(a.FreeMusic, "Mix_FreeMusic");
    bind(a.FreeChunk, "Mix_FreeChunk");
    bind(a.PlayMusic, "Mix_PlayMusic");
    bind(a.HaltMusic, "Mix_HaltMusic");
    bind(a.PauseMusic, "Mix_PauseMusic");
    bind(a.ResumeMusic, "Mix_ResumeMusic");
    bind(a.PausedMusic, "Mix_PausedMusic");
    bind(a.PlayingMusic, "Mix_PlayingMusic");
    bind(a.VolumeMusic, "Mix_VolumeMusic");
    bind(a.PlayChannelTimed, "Mix_PlayChannelTimed");
    bind(a.HaltChannel, "Mix_HaltChannel");
    bind(a.Playing, "Mix_Playing");
    bind(a.Volume, "Mix_Volume");
    bind(a.SetPanning, "Mix_SetPanning");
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
    // A count of 2 means just this local copy and the parked one; a real holder makes it 3 or
    // more, and then the device is shared even if another driver was asked for.
    if (auto open = g_device.lock()) {
        // Only parked, and another driver asked for: that one gets a device of its own.
        const bool onlyParked = open == parked() && open.use_count() == 2;
        if (!onlyParked || dummy) return open;
        // Dropping both references runs the destructor now, so the dummy device is closed before
        // the other driver starts.
        open.reset();
        parked().reset();
    }
    if (!loadMixer(error)) return nullptr;
    // An override, so that a headless run gets "dummy" whatever SDL_AUDIODRIVER says.
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    int rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
    // The override is needed only while the subsystem starts; left in place, it would also decide
    // later openings that name no driver.
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (rc < 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // Init returns the formats that are ready. Lacking MP3 is only logged, and the device still
    // opens.
    if ((g_api.Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        log("AudioEngine: this SDL_mixer cannot decode MP3 (%s)", SDL_GetError());
    }
    // A buffer of 1024 frames at 44100 Hz lasts about 23 ms. On failure no MixerDevice exists yet
    // whose destructor could clean up, so the earlier steps are undone by hand.
    if (g_api.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) < 0) {
        if (error) *error = SDL_GetError();
        g_api.Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The constructor is private, so make_shared could not reach it.
    std::shared_ptr<MixerDevice> device(new MixerDevice());
    g_device = device;
    if (dummy) parked() = device;
    return device;
}

const MixerApi& mixer() {
    return g_api;
}

MixerDevice::~MixerDevice() {
    // Channel -1 means all channels. Playback stops first, then the steps of acquire are undone in
    // reverse order.
    g_api.HaltChannel(-1);
    g_api.HaltMusic();
    g_api.CloseAudio();
    g_api.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Music* MixerDevice::loadMusic(const std::string& path) {
    Mix_Music* music = g_api.LoadMUS(path.c_str());
    if (!music) log("AudioEngine: cannot decode \"%s\": %s", path.c_str(), SDL_GetError());
    return music;
}

Mix_Chunk* MixerDevice::loadChunk(const std::string& path) {
    // The final 1 makes SDL_mixer close the file stream itself, also when decoding fails. The
    // caller owns the returned chunk.
    Mix_Chunk* chunk = g_api.LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (!chunk) log("AudioEngine: cannot decode \"%s\": %s", path.c_str(), SDL_GetError());
    return chunk;
}

}  // namespace lace
