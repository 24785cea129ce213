/*
 * Stands in for a sound device by keeping only the flags and the loop set that the header's
 * queries read. Preload and play calls both go through decodes, which remembers one verdict per
 * file and use, so a broken file is logged once for each use.
 */
#include "lace/audio/AudioBackendTrace.h"

#include "lace/audio/SoundCheck.h"
#include "lace/base/Log.h"

namespace lace {

AudioBackendTrace::AudioBackendTrace(bool decodeCheck) : _decodeCheck(decodeCheck) {}

AudioBackendTrace::~AudioBackendTrace() = default;

bool AudioBackendTrace::decodes(const std::string& path, bool asMusic) {
    if (!_decodeCheck) return true;
    // Music is streamed and effects are decoded whole, so each use is checked.
    std::string key = (asMusic ? "music:" : "effect:") + path;
    if (_good.count(key)) return true;
    if (_bad.count(key)) return false;
    std::string why;
    // Without a decoder no verdict is possible, so the first Unchecked turns checking off for this
    // object. From then on each path counts as playable, even one already in _bad.
    switch (checkSound(path, asMusic ? SoundUse::Music : SoundUse::Effect, &why)) {
        case SoundVerdict::Unchecked:
            logWarning("AudioEngine: sound files are not checked (%s)", why.c_str());
            _decodeCheck = false;
            return true;
        case SoundVerdict::Broken:
            logWarning("AudioEngine: cannot decode \"%s\": %s", path.c_str(), why.c_str());
            _bad.insert(key);
            return false;
        case SoundVerdict::Decodes:
            break;
    }
    _good.insert(key);
    return true;
}

void AudioBackendTrace::preloadMusic(const std::string& path) {
    decodes(path, true);
}

void AudioBackendTrace::playMusic(const std::string& path, bool /*loop*/) {
    // A broken track still replaces the one before it: nothing counts as playing afterwards.
    _musicPlaying = decodes(path, true);
    _musicPaused = false;
}

void AudioBackendTrace::stopMusic(bool /*releaseData*/) {
    _musicPlaying = false;
    _musicPaused = false;
}

void AudioBackendTrace::pauseMusic() {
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
    // decodes stands first so that one-shots are checked too; with loop first, a broken one-shot
    // would never be logged.
    if (decodes(path, false) && loop) _loops.insert(id);
}

}  // namespace lace
