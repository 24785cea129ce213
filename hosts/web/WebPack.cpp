/*
 * Decides what a request does while its file is still on its way: sounds never block, other files
 * wait. WebSound forwards to the inner backend what has come and remembers at most one music
 * request. afterFrame has to be called regularly, since nothing else starts that music.
 */
#include "web/WebPack.h"

#include "lace/lace.h"

extern "C" {
// Whether the file is in a part of the pack that has not come yet.
int web_pack_on_its_way(const char* path);
// Returns once the file is here (asyncify: the program sleeps, the page runs on).
void web_pack_wait(const char* path);
}

namespace orvanta::web {

// Goes by the ending alone, and case counts: a name in ".MP3" would be waited for like a picture.
bool WebPack::isSound(const std::string& path) {
    auto ends = [&](const char* suffix) {
        std::string s(suffix);
        return path.size() >= s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0;
    };
    return ends(".mp3") || ends(".wav") || ends(".ogg");
}

bool WebPack::onItsWay(const std::string& fullPath) const {
    return web_pack_on_its_way(fullPath.c_str()) != 0;
}

void WebPack::waitFor(const std::string& fullPath) {
    if (isSound(fullPath)) return;
    lace::log("web: waiting for %s", fullPath.c_str());
    web_pack_wait(fullPath.c_str());
}

// Owns the inner backend but only refers to files, which must outlive this object.
WebSound::WebSound(std::unique_ptr<lace::AudioBackend> inner,
                   const lace::FileUtils::Arrivals& files)
    : _inner(std::move(inner)), _files(files) {}

void WebSound::afterFrame() {
    if (!_waiting || _files.onItsWay(_waiting->path)) return;
    // Copied first, because reset destroys the path the calls below still need.
    Music music = *_waiting;
    _waiting.reset();
    lace::log("web: the music %s has come", music.path.c_str());
    _inner->playMusic(music.path, music.loop);
    // Started and then paused, so that a later resumeMusic finds a track to resume.
    if (music.paused) _inner->pauseMusic();
}

void WebSound::preloadMusic(const std::string& path) {
    if (!_files.onItsWay(path)) _inner->preloadMusic(path);
}

void WebSound::playMusic(const std::string& path, bool loop) {
    if (!_files.onItsWay(path)) {
        // The newer request wins; otherwise the older track would cut in once its file came.
        _waiting.reset();
        _inner->playMusic(path, loop);
        return;
    }
    // What played before stops, as the new track would stop it.
    _inner->stopMusic(false);
    _waiting = Music{path, loop, false};
    lace::log("web: the music %s starts once it has come", path.c_str());
}

void WebSound::stopMusic(bool releaseData) {
    _waiting.reset();
    _inner->stopMusic(releaseData);
}

void WebSound::pauseMusic() {
    if (_waiting) _waiting->paused = true;
    _inner->pauseMusic();
}

void WebSound::resumeMusic() {
    if (_waiting) _waiting->paused = false;
    _inner->resumeMusic();
}

bool WebSound::isMusicPlaying() const {
    // Music still on its way counts as playing unless paused, so a caller does not ask for it
    // again.
    return (_waiting && !_waiting->paused) || _inner->isMusicPlaying();
}

void WebSound::preloadEffect(const std::string& path) {
    if (!_files.onItsWay(path)) _inner->preloadEffect(path);
}

void WebSound::playEffect(unsigned int id, const std::string& path, bool loop, float pitch,
                          float pan, float gain) {
    // Dropped, not queued, even when looping: a late effect would no longer match its moment.
    if (_files.onItsWay(path)) {
        lace::logDebug("web: the effect %s has not come yet", path.c_str());
        return;
    }
    _inner->playEffect(id, path, loop, pitch, pan, gain);
}

}  // namespace orvanta::web
