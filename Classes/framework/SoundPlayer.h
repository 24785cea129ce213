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
    // The music louder or softer than its own volume, by level (1: its own), until said
    // otherwise; a track started anew plays at its own volume.
    void setMusicLevel(float level);
    float getMusicLevel() const { return _musicLevel; }

protected:
    friend class Singleton<SoundPlayer>;
    SoundPlayer();

private:
    std::string _currentMusic;
    bool _effectsOn;
    bool _musicOn;
    float _musicLevel = 1;
};
