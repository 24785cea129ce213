/*
 * Answers playback queries from two music flags and a set of looping ids, without producing sound.
 * Preload and play calls share one decode test, which remembers its verdict by file and use, so
 * repeated calls cost only a set lookup.
 */
#include "lace/audio/AudioBackendTrace.h"

#include "lace/audio/MixerDevice.h"
#include "lace/base/Log.h"

namespace lace {

AudioBackendTrace::AudioBackendTrace(bool decodeCheck) : _decodeCheck(decodeCheck) {}

AudioBackendTrace::~AudioBackendTrace() = default;

bool AudioBackendTrace::decodes(const std::string& path, bool asMusic) {
    if (!_decodeCheck) return true;
    // Music and effects go through different SDL_mixer decoders, so each use is checked.
    std::string key = (asMusic ? "music:" : "effect:") + path;
    if (_good.count(key)) return true;
    if (_bad.count(key)) return false;
    // The device is opened on first need and then kept for later files.
    if (!_device) {
        std::string error;
        _device = MixerDevice::acquire("dummy", &error);
        if (!_device) {
            logWarning("AudioEngine: sound files are not checked (%s)", error.c_str());
            // Clearing the flag means a failed open is neither retried nor logged again; from here
            // on each file counts as playable.
            _decodeCheck = false;
            return true;
        }
    }
    bool ok;
    if (asMusic) {
        Mix_Music* music = MixerDevice::loadMusic(path);
        ok = music != nullptr;
        if (music) mixer().FreeMusic(music);
    } else {
        Mix_Chunk* chunk = MixerDevice::loadChunk(path);
        ok = chunk != nullptr;
        if (chunk) mixer().FreeChunk(chunk);
    }
    (ok ? _good : _bad).insert(key);
    return ok;
}

void AudioBackendTrace::preloadMusic(const std::string& path) {
    decodes(path, true);
}

void AudioBackendTrace::playMusic(const std::string& path, bool /*loop*/) {
    // A track that fails to decode still replaces the earlier one, so the channel then reports
    // silence.
    _musicPlaying = decodes(path, true);
    _musicPaused = false;
}

void AudioBackendTrace::stopMusic(bool /*releaseData*/) {
    _musicPlaying = false;
    _musicPaused = false;
}

void AudioBackendTrace::pauseMusic() {
    // Pausing while nothing plays leaves the flag clear.
    _musicPaused = _musicPlaying;
}
void AudioBackendTrace::resumeMusic() {
    _musicPaused = false;
}

void AudioBackendTrace::preloadEffect(const std::string& path) {
    decodes(path, false);
}

void AudioBackendTrace::playEffect(unsigned int id, const std::string& path, bool loop,
                                   float /*pitch*/, float /*pan*/, float /*gain*/) {
    // The decode test comes first so that one-shots are checked too, though only loops are
    // remembered.
    if (decodes(path, false) && loop) _loops.insert(id);
}

}  // namespace lace
