// What the page's events become for the game. The page reports pointer events (a mouse,
// each finger of a touch screen, a pen), already in frame pixels (origin top left), with the
// pointer's kind; each pointer held down is one touch with the lowest free id, as on the
// desktop, and says what made it. Escape and
// Backspace are the back key, and so is the browser's back gesture (the page keeps one
// history entry of its own to catch it). A hidden page is in the background; touches still
// down then are cancelled first.
#pragma once

#include <map>

#include "lace/base/Geometry.h"
#include "lace/platform/WindowInput.h"

namespace orvanta::web {

enum class PointerPhase { DOWN = 0, MOVE = 1, UP = 2, CANCEL = 3 };
// As the page numbers a pointer's kind (its pointerType: "touch", "mouse", "pen").
enum class PointerKind { TOUCH = 0, MOUSE = 1, PEN = 2 };

class WebInput {
public:
    explicit WebInput(lace::WindowInput& out) : _out(out) {}

    void pointer(PointerPhase phase, int pointerId, const lace::Vec2& framePixels,
                 PointerKind kind = PointerKind::TOUCH);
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
    struct Held {
        int id;  // ours
        lace::Vec2 at;  // where it was last seen
        lace::TouchSource source;
    };
    // By the page's pointer id.
    std::map<int, Held> _touches;
    bool _background = false;
    bool _backDown = false;
};

}  // namespace orvanta::web
