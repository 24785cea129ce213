// Plays through SDL_mixer: the music as a streamed Mix_Music, each effect
// decoded once into a Mix_Chunk and played on a mixer channel. Pitch is
// accepted and ignored (SDL_mixer cannot shift it); pan and gain are per
// channel. A file that cannot be decoded is logged once and stays silent.
#pragma once

#include <memory>

#include "lace/audio/AudioBackend.h"

namespace lace {

class AudioBackendMixer : public AudioBackend {
public:
    // Null, with the reason in *error, when no device opens. driver: an SDL
    // audio driver name ("dummy"), or null for SDL's choice (SDL_AUDIODRIVER).
    [[nodiscard]] static std::unique_ptr<AudioBackendMixer> create(const char* driver = nullptr,
                                                                   std::string* error = nullptr);
    ~AudioBackendMixer() override;

    const char* name() const override { return "mixer"; }

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override;

    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void playEffect(unsigned int id, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(unsigned int id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    bool isEffectPlaying(unsigned int id) const override;

private:
    struct Impl;
    explicit AudioBackendMixer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace lace
