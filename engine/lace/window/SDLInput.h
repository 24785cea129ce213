// Turns SDL events into WindowInput calls: the mouse and every finger of a touch screen
// become touches (a mouse's or a finger's), each finger once. A touch screen also makes SDL emulate a mouse
// (events from SDL_TOUCH_MOUSEID); those are dropped, or every tap would arrive twice.
// Escape, Backspace and the Android back button are the back key; minimising the
// window is going to the background, restoring it coming back; a dropped file is passed on
// by its path (and SDL's copy of the name freed).
//
// The frame shows letterboxed in the window (WindowFit.h): points are mapped through the
// letterbox into frame pixels. A touch that starts on a bar reaches nothing; one that
// started on the frame and slides onto a bar stays on the frame's nearest edge.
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
    // windowSize: the window in SDL's coordinates; drawableSize: its drawable in pixels;
    // frameSize: the frame the game draws, shown letterboxed in the drawable.
    void setSizes(const Size& windowSize, const Size& drawableSize, const Size& frameSize);
    void handle(const SDL_Event& event, WindowInput& out);
    // F11, or Alt with Return: the window's own key for fullscreen, never the game's.
    static bool isFullscreenToggle(const SDL_Event& event);
    // Cancels every touch still down (the window lost the foreground mid-gesture).
    void cancelAll(WindowInput& out);
    bool isInBackground() const { return _background; }
    size_t activeTouches() const { return _fingers.size() + (_mouseId >= 0 ? 1 : 0); }

private:
    int allocateId() const;
    // A window point (SDL's units, or a finger's 0..1 when normalized) in drawable pixels.
    Vec2 toDrawable(float x, float y, bool normalized) const;

    Size _window{1, 1};
    Size _drawable{1, 1};
    Size _frame{1, 1};
    Rect _box{0, 0, 1, 1};  // where the frame shows in the drawable
    int _mouseId = -1;
    Vec2 _mouseAt;
    // (touch device, finger) -> our touch id and where it was last seen.
    std::map<std::pair<int64_t, int64_t>, std::pair<int, Vec2>> _fingers;
    bool _background = false;
};

}  // namespace lace
