// The asset pack arriving while the game runs. The page's first download holds what the
// loading screen and the menu need; the rest comes in parts, in the order the wedding
// reaches the files (page.js, page.pack). A picture or any other file the game needs
// before its part has come holds the game where it asked (the program is built with
// asyncify, so the call returns once the file is there) while the page shows its loading
// cover with the progress. Sounds never hold the game: an effect on its way is not
// played, and music on its way starts when it has come (WebSound).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "lace/audio/AudioBackend.h"
#include "lace/platform/FileUtils.h"

namespace orvanta::web {

class WebPack : public lace::FileUtils::Arrivals {
public:
    bool onItsWay(const std::string& fullPath) const override;
    void waitFor(const std::string& fullPath) override;
    static bool isSound(const std::string& path);
};

// A backend that leaves out what has not come yet and plays the rest through another.
class WebSound : public lace::AudioBackend {
public:
    WebSound(std::unique_ptr<lace::AudioBackend> inner, const lace::FileUtils::Arrivals& files);

    // Once a frame: music asked for before its file came starts now that it is here.
    void afterFrame();

    const char* name() const override { return _inner->name(); }
    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override { _inner->setMusicVolume(volume); }
    bool isMusicPlaying() const override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override { _inner->unloadEffect(path); }
    void playEffect(unsigned int id, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(unsigned int id) override { _inner->stopEffect(id); }
    void stopAllEffects() override { _inner->stopAllEffects(); }
    void setEffectsVolume(float volume) override { _inner->setEffectsVolume(volume); }
    bool isEffectPlaying(unsigned int id) const override { return _inner->isEffectPlaying(id); }

private:
    struct Music {
        std::string path;
        bool loop = false;
        bool paused = false;
    };
    std::unique_ptr<lace::AudioBackend> _inner;
    const lace::FileUtils::Arrivals& _files;
    std::optional<Music> _waiting;  // asked for, its file on its way
};

}  // namespace orvanta::web
