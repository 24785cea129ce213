// Music and effects behind the player's one sound switch, stored across runs as
// "game_sound" and "game_music". The last track a screen asked for is remembered,
// so switching the sound back on restarts the right music.
#pragma once

#include <string>

#include "framework/Singleton.h"

class SoundPlayer : public Singleton<SoundPlayer> {
public:
    void playBackGroundMusic(const std::string& file);
    void pauseBackGroundMusic();
    void resumeBackGroundMusic();
    void stopBackGroundMusic();
    void playEffect(const std::string& file);
    unsigned int playEffectLoop(const std::string& file);
    void stopEffectLoop(int id);
    void stopAllEffect();
    bool getBgMusic();
    void setMusic();
    // The music louder than its own volume: swell 0 is its own, 1 the loudest the engine
    // plays, until said otherwise; a track started anew plays at its own volume.
    void setMusicSwell(float swell);
    float getMusicSwell() const { return _musicSwell; }

protected:
    friend class Singleton<SoundPlayer>;
    SoundPlayer();

private:
    std::string _currentMusic;
    bool _effectsOn;
    bool _musicOn;
    float _musicSwell = 0;
};
