// The window library: the desktop window, its input and the sound device, and the window
// system's libraries under them (display servers, the sound server, codecs). Kept out of
// lace so that a headless run never maps them: the windowed host loads it when it opens a
// window, from beside lace itself.
#pragma once

#include <memory>
#include <string>

#include "lace/audio/AudioBackend.h"
#include "lace/base/Geometry.h"
#include "lace/view/WindowView.h"

namespace lace {

class WindowSystem {
public:
    // The library's file name, and the function it hands itself out by.
    static constexpr const char* kLibrary = "liblace_window.so";
    static constexpr const char* kEntry = "laceWindowSystem";

    // The window library, loaded on the first call and kept for the process; null, with
    // the reason in *error, when it cannot be loaded.
    [[nodiscard]] static WindowSystem* load(std::string* error);

    virtual ~WindowSystem();

    // An open window whose context is current, autoreleased (see GLViewSDL.h); null and a
    // log line when there is no display or no GL ES 2 context.
    [[nodiscard]] virtual WindowView* createWindow(const std::string& title, int frameWidth,
                                                   int frameHeight, const Size& screen) = 0;
    // Whether pushKey knows the name.
    virtual bool isKeyName(const std::string& name) const = 0;
    // A message box where the player looks, when there is no terminal; returns once closed.
    virtual void showError(const std::string& title, const std::string& text) = 0;
    // The sound device of the desktop; null with the reason in *error.
    [[nodiscard]] virtual std::unique_ptr<AudioBackend> openSoundDevice(std::string* error) = 0;
};

// What the window library exports as WindowSystem::kEntry.
using WindowSystemEntry = WindowSystem* (*)();

}  // namespace lace
