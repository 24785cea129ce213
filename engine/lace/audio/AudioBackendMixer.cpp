#include "lace/audio/AudioBackendMixer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "lace/audio/MixerDevice.h"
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
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [path, chunk] : chunks)
            if (chunk) Mix_FreeChunk(chunk);
        if (music) Mix_FreeMusic(music);
    }

    void releaseMusic() {
        Mix_HaltMusic();
        if (music) Mix_FreeMusic(music);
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
            if (!Mix_Playing(ch)) return ch;
        if (static_cast<int>(channels.size()) >= kMaxChannels) return -1;
        int first = static_cast<int>(channels.size());
        channels.resize(std::min<size_t>(channels.size() * 2, kMaxChannels));
        Mix_AllocateChannels(static_cast<int>(channels.size()));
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
    Mix_AllocateChannels(kFirstChannels);
    return std::unique_ptr<AudioBackendMixer>(new AudioBackendMixer(std::move(impl)));
}

AudioBackendMixer::AudioBackendMixer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
AudioBackendMixer::~AudioBackendMixer() = default;

void AudioBackendMixer::preloadMusic(const std::string& path) {
    // Loading another track would stop the one playing.
    if (!Mix_PlayingMusic()) _impl->holdMusic(path);
}

void AudioBackendMixer::playMusic(const std::string& path, bool loop) {
    Mix_HaltMusic();
    _impl->holdMusic(path);
    if (!_impl->music) return;
    Mix_VolumeMusic(mixVolume(_impl->musicVolume));
    if (Mix_PlayMusic(_impl->music, loop ? -1 : 1) < 0)
        logWarning("AudioEngine: cannot play \"%s\": %s", path.c_str(), Mix_GetError());
}

void AudioBackendMixer::stopMusic(bool releaseData) {
    if (releaseData)
        _impl->releaseMusic();
    else
        Mix_HaltMusic();
}

void AudioBackendMixer::pauseMusic() {
    Mix_PauseMusic();
}
void AudioBackendMixer::resumeMusic() {
    Mix_ResumeMusic();
}

void AudioBackendMixer::setMusicVolume(float volume) {
    _impl->musicVolume = volume;
    Mix_VolumeMusic(mixVolume(volume));
}

bool AudioBackendMixer::isMusicPlaying() const {
    return Mix_PlayingMusic() && !Mix_PausedMusic();
}

void AudioBackendMixer::preloadEffect(const std::string& path) {
    _impl->chunkFor(path);
}

void AudioBackendMixer::unloadEffect(const std::string& path) {
    auto it = _impl->chunks.find(path);
    if (it == _impl->chunks.end()) return;
    if (it->second) Mix_FreeChunk(it->second);  // halts the channels playing it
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
    Mix_Volume(ch, mixVolume(_impl->effectsVolume * gain));
    Uint8 left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - pan)));
    Uint8 right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(ch, left, right);
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        logWarning("AudioEngine: cannot play \"%s\": %s", path.c_str(), Mix_GetError());
        return;
    }
    _impl->channels[ch] = {id, gain};
}

void AudioBackendMixer::stopEffect(unsigned int id) {
    if (id == 0) return;
    // A finished effect's channel may already carry a newer one: match the id.
    for (int ch = 0; ch < static_cast<int>(_impl->channels.size()); ++ch) {
        if (_impl->channels[ch].id != id) continue;
        if (Mix_Playing(ch)) Mix_HaltChannel(ch);
        _impl->channels[ch].id = 0;
    }
}

void AudioBackendMixer::stopAllEffects() {
    Mix_HaltChannel(-1);
    for (auto& c : _impl->channels)
        c.id = 0;
}

void AudioBackendMixer::setEffectsVolume(float volume) {
    _impl->effectsVolume = volume;
    for (int ch = 0; ch < static_cast<int>(_impl->channels.size()); ++ch)
        Mix_Volume(ch, mixVolume(volume * _impl->channels[ch].gain));
}

bool AudioBackendMixer::isEffectPlaying(unsigned int id) const {
    if (id == 0) return false;
    for (int ch = 0; ch < static_cast<int>(_impl->channels.size()); ++ch)
        if (_impl->channels[ch].id == id && Mix_Playing(ch)) return true;
    return false;
}

}  // namespace lace
