// What the page's events become for the game. The page reports pointer events (a mouse,
// each finger of a touch screen, a pen), already in frame pixels (origin top left); each
// pointer held down is one touch with the lowest free id, as on the desktop. Escape and
// Backspace are the back key, and so is the browser's back gesture (the page keeps one
// history entry of its own to catch it). A hidden page is in the background; touches still
// down then are cancelled first.
#pragma once

#include <map>

#include "lace/base/Geometry.h"
#include "lace/platform/WindowInput.h"

namespace orvanta::web {

enum class PointerPhase { DOWN = 0, MOVE = 1, UP = 2, CANCEL = 3 };

class WebInput {
public:
    explicit WebInput(lace::WindowInput& out) : _out(out) {}

    void pointer(PointerPhase phase, int pointerId, const lace::Vec2& framePixels);
    void backKey(bool pressed);
    // The browser's back gesture: the key pressed and released at once.
    void historyBack();
    void visibility(bool hidden);

    bool isInBackground() const { return _background; }
    size_t activeTouches() const { return _touches.size(); }

private:
    int allocateId() const;
    void cancelAll();

    lace::WindowInput& _out;
    // pointer id -> our touch id and where it was last seen.
    std::map<int, std::pair<int, lace::Vec2>> _touches;
    bool _background = false;
    bool _backDown = false;
};

}  // namespace orvanta::web
