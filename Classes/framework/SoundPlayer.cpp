/*
 * Puts two stored flags, one for effects and one for music, in front of the audio engine. Play
 * requests check their flag first, while pausing, resuming and stopping go straight through. The
 * requested track is remembered whether or not it can be heard, and setMusic uses that name to
 * start the music when its flag turns on.
 */
#include "framework/SoundPlayer.h"

#include <algorithm>

#include "framework/SoundLevels.h"
#include "lace/lace.h"

using lace::AudioEngine;
using lace::UserDefault;

namespace {
constexpr const char* kSoundKey = "game_sound";
constexpr const char* kMusicKey = "game_music";
}  // namespace

SoundPlayer::SoundPlayer()
    : _currentMusic(" "),
      _effectsOn(UserDefault::getInstance()->getBoolForKey(kSoundKey, true)),
      _musicOn(UserDefault::getInstance()->getBoolForKey(kMusicKey, true)) {}

void SoundPlayer::playBackGroundMusic(const std::string& file) {
    // A track that is already playing is not restarted.
    if (file == _currentMusic) return;
    // Stored before the flag is checked, so a track requested in silence is the one setMusic
    // starts later.
    _currentMusic = file;
    if (!_musicOn) return;
    AudioEngine* audio = AudioEngine::getInstance();
    audio->stopBackgroundMusic(false);
    // The swell belongs to the track that was playing, so it goes back to 0 together with the
    // volume set below.
    _musicSwell = 0;
    audio->setBackgroundMusicVolume(SoundLevels::kMusic);
    audio->playBackgroundMusic(file, true);
}

void SoundPlayer::setMusicSwell(float swell) {
    // Maps 0 to 1 onto the range from kMusic to full volume: with kMusic at 0.5, a swell of 0.5
    // gives 0.5 + 0.5 * 0.5 = 0.75. With the music off, the value is only stored.
    _musicSwell = std::clamp(swell, 0.0f, 1.0f);
    if (_musicOn)
        AudioEngine::getInstance()->setBackgroundMusicVolume(
            SoundLevels::kMusic + (1 - SoundLevels::kMusic) * _musicSwell);
}

void SoundPlayer::pauseBackGroundMusic() {
    AudioEngine::getInstance()->pauseBackgroundMusic();
}

void SoundPlayer::resumeBackGroundMusic() {
    AudioEngine::getInstance()->resumeBackgroundMusic();
}

void SoundPlayer::stopBackGroundMusic() {
    AudioEngine::getInstance()->stopBackgroundMusic(false);
}

void SoundPlayer::playEffect(const std::string& file) {
    if (!_effectsOn) return;
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setEffectsVolume(SoundLevels::kEffects);
    audio->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

unsigned int SoundPlayer::playEffectLoop(const std::string& file) {
    // With effects off nothing is started, and 0 is returned in place of an engine id.
    if (!_effectsOn) return 0;
    return AudioEngine::getInstance()->playEffect(file, true, 1.0f, 0.0f, 1.0f);
}

void SoundPlayer::stopEffectLoop(int id) {
    AudioEngine::getInstance()->stopEffect(static_cast<unsigned int>(id));
}

void SoundPlayer::stopAllEffect() {
    AudioEngine::getInstance()->stopAllEffects();
}

bool SoundPlayer::getBgMusic() {
    return _musicOn;
}

void SoundPlayer::setMusic() {
    // Each flag is flipped on its own, so two that were stored with different values stay
    // different.
    _effectsOn = !_effectsOn;
    _musicOn = !_musicOn;
    AudioEngine* audio = AudioEngine::getInstance();
    if (!_musicOn) {
        audio->stopBackgroundMusic(false);
    } else {
        audio->setBackgroundMusicVolume(SoundLevels::kMusic);
        audio->playBackgroundMusic(_currentMusic, true);
    }
    // The flush is atomic (temporary file, sync, rename): a kill right after keeps the switch.
    UserDefault* settings = UserDefault::getInstance();
    settings->setBoolForKey(kSoundKey, _effectsOn);
    settings->setBoolForKey(kMusicKey, _musicOn);
    // Kept in memory meanwhile; the end of the run tries to write it once more.
    if (!settings->flush()) lace::log("SoundPlayer: the sound switch is not saved yet");
}
