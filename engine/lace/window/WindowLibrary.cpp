// The window library's one entry point (WindowSystem::kEntry): the SDL window, SDL's message
// box and the sound device through SDL_mixer.
#include <SDL.h>

#include "lace/view/WindowSystem.h"
#include "lace/window/AudioBackendMixer.h"
#include "lace/window/GLViewSDL.h"

namespace lace {

namespace {

class SDLWindowSystem : public WindowSystem {
public:
    SDLWindowSystem() {
        // The host handles the stop signals itself; SDL installs its own only where none is,
        // but must not try at all.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    WindowView* createWindow(const std::string& title, int frameWidth, int frameHeight,
                             const Size& screen) override {
        return GLViewSDL::create(title, frameWidth, frameHeight, screen);
    }
    bool isKeyName(const std::string& name) const override { return GLViewSDL::isKeyName(name); }
    void showError(const std::string& title, const std::string& text) override {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
    }
    std::unique_ptr<AudioBackend> openSoundDevice(std::string* error) override {
        return AudioBackendMixer::create(nullptr, error);
    }
};

}  // namespace

}  // namespace lace

extern "C" __attribute__((visibility("default"))) lace::WindowSystem* laceWindowSystem() {
    static lace::SDLWindowSystem system;
    return &system;
}
