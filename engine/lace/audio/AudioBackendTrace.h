// Plays nothing: the engine's trace rows are the record. It keeps just enough
// state to answer "is it playing": the music until stopped or paused, and
// looping effects until stopped (one-shots count as over at once, having no
// length here). With the decode check on, each file seen for the first time
// is checked once (SoundCheck.h), so a sound that the desktop program could
// not play shows as a log line in a headless run, which opens no device.
#pragma once

#include <set>
#include <string>

#include "lace/audio/AudioBackend.h"

namespace lace {

class AudioBackendTrace : public AudioBackend {
public:
    explicit AudioBackendTrace(bool decodeCheck = false);
    ~AudioBackendTrace() override;

    const char* name() const override { return "trace"; }
    // Whether files are checked (until the decoder fails to load).
    bool checksDecoding() const { return _decodeCheck; }

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float) override {}
    bool isMusicPlaying() const override { return _musicPlaying && !_musicPaused; }

    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string&) override {}
    void playEffect(unsigned int id, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(unsigned int id) override { _loops.erase(id); }
    void stopAllEffects() override { _loops.clear(); }
    void setEffectsVolume(float) override {}
    bool isEffectPlaying(unsigned int id) const override { return _loops.count(id) != 0; }

private:
    // True when the file decodes, or when decoding is not checked.
    bool decodes(const std::string& path, bool asMusic);

    bool _decodeCheck = false;
    std::set<std::string> _good, _bad;
    bool _musicPlaying = false;
    bool _musicPaused = false;
    std::set<unsigned int> _loops;
};

}  // namespace lace
