// The game's audio engine: one background-music channel and any number of
// effects.
//
// How it works: AudioEngine is the facade the game calls. It looks each file
// name up through FileUtils, writes one "sound" trace row per call (whatever backend
// plays it, so a desktop run traces the same rows as a headless one), keeps
// the volumes, hands out effect ids and forwards to one AudioBackend:
//   - the desktop's device backend (AudioBackendMixer, in the window library,
//     which the host hands over as an opener) plays on the audio device;
//   - AudioBackendTrace plays nothing; headless it still checks each new
//     file once (SoundCheck.h), so a broken sound shows as a log line.
// The host picks a mode at start; until then (unit tests) the trace backend
// without decoding is used. Nothing here throws or blocks on the device: a
// missing or undecodable file, or no device at all, is a log line and silence.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "lace/audio/AudioBackend.h"

namespace lace {

class AudioEngine {
public:
    enum class Mode {
        Desktop,   // the device the opener opens; the trace backend when there is none
        Headless,  // the trace backend, checking each new file (no device, no window system)
    };
    // Opens the desktop's sound device: a backend, or null with the reason in *error.
    using DeviceOpener = std::function<std::unique_ptr<AudioBackend>(std::string* error)>;

    static AudioEngine* getInstance();
    // Closes the device and forgets every setting; the next getInstance starts afresh.
    static void end();

    // Desktop plays through what openDevice opens (nothing to open: traced only).
    void setMode(Mode mode, const DeviceOpener& openDevice = nullptr);
    void useBackend(std::unique_ptr<AudioBackend> backend);  // null: the plain trace backend
    AudioBackend* getBackend() const { return _backend.get(); }

    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const { return _musicVolume; }
    void setBackgroundMusicVolume(float volume);

    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    // The effect's id, or 0 when the file cannot be found (nothing plays).
    unsigned int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                            float pan = 0.0f, float gain = 1.0f);
    void stopEffect(unsigned int soundId);
    void stopAllEffects();
    float getEffectsVolume() const { return _effectsVolume; }
    void setEffectsVolume(float volume);

private:
    AudioEngine();

    std::unique_ptr<AudioBackend> _backend;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    unsigned int _nextEffectId = 1;
};

}  // namespace lace
