/*
 * Turns the game's sound calls into trace rows and calls on a single AudioBackend. A play call
 * resolves the file name, writes its row, then hands the backend a full path and values forced
 * into range. The volumes live here rather than in the backend, so they outlast a change of
 * backend. _backend is filled by the constructor and refilled by useBackend, which is why the
 * other methods use it without a null test.
 */
#include "lace/audio/AudioEngine.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "lace/audio/AudioBackendTrace.h"
#include "lace/base/Log.h"
#include "lace/base/Trace.h"
#include "lace/platform/FileUtils.h"

namespace lace {

namespace {

// Holds the engine in a resettable pointer, so end can destroy it and a later getInstance can
// build a new one. Pointers handed out before end dangle after it.
std::unique_ptr<AudioEngine>& instance() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

// NaN and out-of-range values from the game must not reach the mixer.
float clampOr(float value, float low, float high, float fallback) {
    // NaN compares false with both bounds and would pass the clamp below unchanged. Infinities
    // need no case of their own: they end at low or high.
    if (std::isnan(value)) return fallback;
    return value < low ? low : (value > high ? high : value);
}

// The game's volumes are floats: trace 0.1f as 0.1, not as its double expansion.
double shortest(float value) {
    char buf[32];
    // Takes the fewest digits that read back as the same float. 0.1f prints as "0.1" at precision
    // 6 and matches at once; nine digits are enough for any finite float, so the loop always
    // leaves a usable text in buf.
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, value);
        if (std::strtof(buf, nullptr) == value) break;
    }
    return std::strtod(buf, nullptr);
}

Trace::Row soundRow(const char* op) {
    Trace::Row row("sound");
    row.str("op", op);
    return row;
}

// FileUtils logs a name it cannot find; nothing is played for it.
std::string resolve(const std::string& file) {
    return FileUtils::getInstance()->fullPathForFilename(file);
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    auto& engine = instance();
    if (!engine) engine.reset(new AudioEngine());
    return engine.get();
}

void AudioEngine::end() {
    instance().reset();
}

AudioEngine::AudioEngine() : _backend(std::make_unique<AudioBackendTrace>(false)) {}

void AudioEngine::setMode(Mode mode, const DeviceOpener& openDevice) {
    // Let go of the device first, so the new backend opens its own driver.
    _backend.reset();
    if (mode == Mode::Headless) {
        useBackend(std::make_unique<AudioBackendTrace>(true));
        return;
    }
    // Reported when there is no opener, or when the opener returns null without writing a reason
    // of its own.
    std::string error = "this program has no sound device";
    std::unique_ptr<AudioBackend> device = openDevice ? openDevice(&error) : nullptr;
    if (!device)
        logWarning("AudioEngine: no audio device (%s); sound is traced only", error.c_str());
    // A null device becomes the plain trace backend here, so a desktop run without sound does not
    // check files as a headless run does.
    useBackend(std::move(device));
}

void AudioEngine::useBackend(std::unique_ptr<AudioBackend> backend) {
    _backend.reset();
    _backend = backend ? std::move(backend) : std::make_unique<AudioBackendTrace>(false);
    // A new backend knows nothing of earlier settings. The volumes go to it directly, not through
    // the setters, so no trace row appears that the game did not cause. Music and loops from the
    // old backend are not started again.
    _backend->setMusicVolume(_musicVolume);
    _backend->setEffectsVolume(_effectsVolume);
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    std::string path = resolve(file);
    if (!path.empty()) _backend->preloadMusic(path);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    std::string path = resolve(file);
    // Written before the path is tested and with the game's own name, so a missing file leaves the
    // same row on any machine.
    soundRow("music.play").str("file", file).flag("loop", loop).emit();
    // A missing track still takes the channel: the one before it stops.
    if (path.empty())
        _backend->stopMusic(false);
    else
        _backend->playMusic(path, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    soundRow("music.stop").emit();
    _backend->stopMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic() {
    soundRow("music.pause").emit();
    _backend->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    soundRow("music.resume").emit();
    _backend->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return _backend->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = clampOr(volume, 0.0f, 1.0f, 0.0f);
    soundRow("music.volume").num("volume", shortest(_musicVolume)).emit();
    _backend->setMusicVolume(_musicVolume);
}

void AudioEngine::preloadEffect(const std::string& file) {
    std::string path = resolve(file);
    if (!path.empty()) _backend->preloadEffect(path);
}

void AudioEngine::unloadEffect(const std::string& file) {
    std::string path = resolve(file);
    if (!path.empty()) _backend->unloadEffect(path);
}

unsigned int AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                     float gain) {
    std::string path = resolve(file);
    // Ids start at 1, which leaves 0 to mean "not found". A missing file uses up no number: a
    // failed call followed by the first good one gives 0, then 1. A file that is found but does
    // not decode still gets an id.
    unsigned int id = path.empty() ? 0 : _nextEffectId++;
    soundRow("effect.play").str("file", file).flag("loop", loop).integer("id", id).emit();
    if (id == 0) return 0;
    // Zero, negative, infinite and NaN pitches become 1, the normal speed; there is no upper
    // limit. A NaN gain becomes 1 as well, whereas a NaN volume in the setters becomes 0.
    pitch = std::isfinite(pitch) && pitch > 0.0f ? pitch : 1.0f;
    _backend->playEffect(id, path, loop, pitch, clampOr(pan, -1.0f, 1.0f, 0.0f),
                         clampOr(gain, 0.0f, 1.0f, 1.0f));
    return id;
}

void AudioEngine::stopEffect(unsigned int soundId) {
    soundRow("effect.stop").integer("id", soundId).emit();
    // The game may pass back the 0 of a failed playEffect: the call is traced but never reaches
    // the backend.
    if (soundId != 0) _backend->stopEffect(soundId);
}

void AudioEngine::stopAllEffects() {
    soundRow("effect.stopAll").emit();
    _backend->stopAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = clampOr(volume, 0.0f, 1.0f, 0.0f);
    soundRow("effect.volume").num("volume", shortest(_effectsVolume)).emit();
    _backend->setEffectsVolume(_effectsVolume);
}

}  // namespace lace
