// What a sound backend implements. The engine calls it only from the main
// thread, with paths already resolved (never empty) and volumes in [0, 1].
// A backend never fails loudly: a file it cannot decode is logged with its
// name and that call plays nothing.
#pragma once

#include <string>

namespace lace {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* name() const = 0;

    // The one music channel. Stopping with releaseData false keeps the track
    // loaded, so playing it again does not decode it again.
    virtual void preloadMusic(const std::string& path) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual bool isMusicPlaying() const = 0;

    // Effects, under ids the engine hands out (unique, increasing, never 0).
    // pan is -1 (left) to 1 (right); gain scales the effects volume.
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    virtual void playEffect(unsigned int id, const std::string& path, bool loop, float pitch,
                            float pan, float gain) = 0;
    virtual void stopEffect(unsigned int id) = 0;  // an unknown or finished id is ignored
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual bool isEffectPlaying(unsigned int id) const = 0;
};

}  // namespace lace
