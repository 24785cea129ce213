/*
 * Turns page events into touch, key and background calls on the window input. A pointer is kept
 * from its press until it is released, cancelled or the page hides, so moves and releases without
 * a press are dropped. While the page is hidden, pointer and key events are ignored.
 */
#include "web/WebInput.h"

#include <set>

namespace orvanta::web {

using lace::TouchPhase;

int WebInput::allocateId() const {
    std::set<int> used;
    for (const auto& [pointer, touch] : _touches)
        used.insert(touch.id);
    // With ids 0 and 2 held the next touch gets 1; an id is free again once its touch ends.
    int id = 0;
    while (used.count(id))
        ++id;
    return id;
}

void WebInput::pointer(PointerPhase phase, int pointerId, const lace::Vec2& at,
                       PointerKind kind) {
    if (_background) return;
    auto it = _touches.find(pointerId);
    switch (phase) {
        case PointerPhase::DOWN: {
            if (it != _touches.end()) return;  // a second button of the same mouse
            const lace::TouchSource source = kind == PointerKind::MOUSE ? lace::TouchSource::MOUSE
                                             : kind == PointerKind::PEN ? lace::TouchSource::PEN
                                                                        : lace::TouchSource::FINGER;
            int id = allocateId();
            _touches[pointerId] = {id, at, source};
            _out.onTouch(TouchPhase::BEGAN, id, at, source);
            return;
        }
        case PointerPhase::MOVE:
            if (it == _touches.end()) return;  // a mouse moving with no button down
            it->second.at = at;
            _out.onTouch(TouchPhase::MOVED, it->second.id, at, it->second.source);
            return;
        case PointerPhase::UP:
        case PointerPhase::CANCEL: {
            if (it == _touches.end()) return;
            // Copied because erase destroys the entry. The touch is already gone from the map when
            // the game hears of its end.
            const Held held = it->second;
            _touches.erase(it);
            _out.onTouch(phase == PointerPhase::UP ? TouchPhase::ENDED : TouchPhase::CANCELLED,
                         held.id, at, held.source);
            return;
        }
    }
}

void WebInput::backKey(bool pressed) {
    if (_background || pressed == _backDown) return;  // held keys repeat: one press
    _backDown = pressed;
    _out.onKeyBack(pressed);
}

// Leaves _backDown alone, as the gesture has no release event to wait for.
void WebInput::historyBack() {
    if (_background) return;
    _out.onKeyBack(true);
    _out.onKeyBack(false);
}

void WebInput::cancelAll() {
    for (const auto& [pointer, touch] : _touches)
        _out.onTouch(TouchPhase::CANCELLED, touch.id, touch.at, touch.source);
    _touches.clear();
}

void WebInput::visibility(bool hidden) {
    if (hidden == _background) return;
    if (hidden) {
        cancelAll();
        // The real release would be ignored while hidden, leaving the key stuck down for the game,
        // so it is sent now, before onBackground.
        if (_backDown) _out.onKeyBack(false);
        _backDown = false;
        _background = true;
        _out.onBackground();
    } else {
        _background = false;
        _out.onForeground();
    }
}

}  // namespace orvanta::web
