// Turns SDL events into WindowInput calls: the mouse and every finger of a touch screen
// become touches, each finger once. A touch screen also makes SDL emulate a mouse
// (events from SDL_TOUCH_MOUSEID); those are dropped, or every tap would arrive twice.
// Escape, Backspace and the Android back button are the back key; minimising the
// window is going to the background, restoring it coming back; a dropped file is passed on
// by its path (and SDL's copy of the name freed).
//
// Kept apart from the window so that the translation can be tested without a display.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <utility>

#include "lace/base/Geometry.h"
#include "lace/platform/WindowInput.h"

namespace lace {

class SDLInput {
public:
    // windowSize: the window in SDL's coordinates; frameSize: its drawable in pixels.
    void setSizes(const Size& windowSize, const Size& frameSize);
    void handle(const SDL_Event& event, WindowInput& out);
    // Cancels every touch still down (the window lost the foreground mid-gesture).
    void cancelAll(WindowInput& out);
    bool isInBackground() const { return _background; }
    size_t activeTouches() const { return _fingers.size() + (_mouseId >= 0 ? 1 : 0); }

private:
    int allocateId() const;
    Vec2 mouseToPixels(int x, int y) const;

    Size _window{1, 1};
    Size _frame{1, 1};
    int _mouseId = -1;
    Vec2 _mouseAt;
    // (touch device, finger) -> our touch id and where it was last seen.
    std::map<std::pair<int64_t, int64_t>, std::pair<int, Vec2>> _fingers;
    bool _background = false;
};

}  // namespace lace
