#include "lace/window/AudioBackendMixer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>

#include "lace/window/MixerDevice.h"
#include "lace/base/Log.h"

namespace lace {

namespace {
// Enough for the makeup screens' tool loops over a burst of one-shots; past
// this a new effect is dropped (logged) rather than stealing a playing one.
constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 64;

int mixVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}
}  // namespace

struct AudioBackendMixer::Impl {
    struct Channel {
        unsigned int id = 0;
        float gain = 1.0f;
    };

    std::shared_ptr<MixerDevice> device;
    Mix_Music* music = nullptr;
    std::string musicPath;  // the track `music` holds, or failed to decode
    float musicVolume = 1.0f;
    // A null chunk marks a file that failed to decode, so it is logged once.
    std::map<std::string, Mix_Chunk*> chunks;
    std::vector<Channel> channels;
    float effectsVolume = 1.0f;

    ~Impl() {
        mixer().HaltChannel(-1);
        mixer().HaltMusic();
        for (auto& [path, chunk] : chunks)
            if (chunk) mixer().FreeChunk(chunk);
        if (music) mixer().FreeMusic(music);
    }

    void releaseMusic() {
        mixer().HaltMusic();
        if (music) mixer().FreeMusic(music);
        music = nullptr;
        musicPath.clear();
    }

    // Loads the track unless it is the one held; a track that failed stays
    // failed (and quiet) until another one is asked for.
    void holdMusic(const std::string& path) {
        if (path == musicPath) return;
        releaseMusic();
        musicPath = path;
        music = MixerDevice::loadMusic(path);
    }

    Mix_Chunk* chunkFor(const std::string& path) {
        auto it = chunks.find(path);
        if (it != chunks.end()) return it->second;
        Mix_Chunk* chunk = MixerDevice::loadChunk(path);
        chunks.emplace(path, chunk);
        return chunk;
    }

    int freeChannel() {
        for (int ch = 0; ch < static_cast<int>(channels.size()); ++ch)
            if (!mixer().Playing(ch)) return ch;
        if (static_cast<int>(channels.size()) >= kMaxChannels) return -1;
        int first = static_cast<int>(channels.size());
        channels.resize(std::min<size_t>(channels.size() * 2, kMaxChannels));
        mixer().AllocateChannels(static_cast<int>(channels.size()));
        return first;
    }
};

std::unique_ptr<AudioBackendMixer> AudioBackendMixer::create(const char* driver,
                                                             std::string* error) {
    auto device = MixerDevice::acquire(driver, error);
    if (!device) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->device = std::move(device);
    impl->channels.resize(kFirstChannels);
    mixer().AllocateChannels(kFirstChannels);
    return std::unique_ptr<AudioBackendMixer>(new AudioBackendMixer(std::move(impl)));
}

AudioBackendMixer::AudioBackendMixer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
AudioBackendMixer::~AudioBackendMixer() = default;

void AudioBackendMixer::preloadMusic(const std::string& path) {
    // Loading another track would stop the one playing.
    if (!mixer().PlayingMusic()) _impl->holdMusic(path);
}

void AudioBackendMixer::playMusic(const std::string& path, bool loop) {
    mixer().HaltMusic();
    _impl->holdMusic(path);
    if (!_impl->music) return;
    mixer().VolumeMusic(mixVolume(_impl->musicVolume));
    if (mixer().PlayMusic(_impl->music, loop ? -1 : 1) < 0)
        logWarning("AudioEngine: cannot play \"%s\": %s", path.c_str(), SDL_GetError());
}

void AudioBackendMixer::stopMusic(bool releaseData) {
    if (releaseData)
        _impl->releaseMusic();
    else
        mixer().HaltMusic();
}

void AudioBackendMixer::pauseMusic() {
    mixer().PauseMusic();
}
void AudioBackendMixer::resumeMusic() {
    mixer().ResumeMusic();
}

void AudioBackendMixer::setMusicVolume(float volume) {
    _impl->musicVolume = volume;
    mixer().VolumeMusic(mixVolume(volume));
}

bool AudioBackendMixer::isMusicPlaying() const {
    return mixer().PlayingMusic() && !mixer().PausedMusic();
}

void AudioBackendMixer::preloadEffect(const std::string& path) {
    _impl->chunkFor(path);
}

void AudioBackendMixer::unloadEffect(const std::string& path) {
    auto it = _impl->chunks.find(path);
    if (it == _impl->chunks.end()) return;
    if (it->second) mixer().FreeChunk(it->second);  // halts the channels playing it
    _impl->chunks.erase(it);
}

void AudioBackendMixer::playEffect(unsigned int id, const std::string& path, bool loop,
                                   float /*pitch*/, float pan, float gain) {
    Mix_Chunk* chunk = _impl->chunkFor(path);
    if (!chunk) return;
    int ch = _impl->freeChannel();
    if (ch < 0) {
        logWarning("AudioEngine: no free channel for \"%s\"", path.c_str());
        return;
    }
    // Volume and pan go on before the channel starts, so no sample plays unshaped.
    mixer().Volume(ch, mixVolume(_impl->effectsVolume * gain));
    Uint8 left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - pan)));
    Uint8 right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + pan)));
    mixer().SetPanning(ch, left, right);
    if (mixer().PlayChannelTimed(ch, chunk, loop ? -1 : 0, -1) < 0) {
        logWarning("AudioEngine: cannot play \"%s\": %s", path.c_str(), SDL_GetError());
        return;
    }
    _impl->channels[ch] = {id, gain};
}

void AudioBackendMixer::stopEffect(unsigned int id) {
    if (id == 0) return;
    // A finished effect's channel may already carry a newer one: match the id.
    for (int ch = 0; ch < static_cast<int>(_impl->channels.size()); ++ch) {
        if (_impl->channels[ch].id != id) continue;
        if (mixer().Playing(ch)) mixer().HaltChannel(ch);
        _impl->channels[ch].id = 0;
    }
}

void AudioBackendMixer::stopAllEffects() {
    mixer().HaltChannel(-1);
    for (auto& c : _impl->channels)
        c.id = 0;
}

void AudioBackendMixer::setEffectsVolume(float volume) {
    _impl->effectsVolume = volume;
    for (int ch = 0; ch < static_cast<int>(_impl->channels.size()); ++ch)
        mixer().Volume(ch, mixVolume(volume * _impl->channels[ch].gain));
}

bool AudioBackendMixer::isEffectPlaying(unsigned int id) const {
    if (id == 0) return false;
    for (int ch = 0; ch < static_cast<int>(_impl->channels.size()); ++ch)
        if (_impl->channels[ch].id == id && mixer().Playing(ch)) return true;
    return false;
}

}  // namespace lace
