/*
 * Translates SDL events in one switch, handle, into calls on the WindowInput passed in. Pointer
 * positions go from SDL's units to drawable pixels in toDrawable, then through the letterbox kept
 * in _box to frame pixels, so setSizes has to run before the first event and again after a resize.
 * Touches in progress live in _mouseId and _fingers, and both take their ids from allocateId, so a
 * mouse and a finger cannot share one. The _background flag pairs onBackground with onForeground,
 * however many events announce the same change.
 */
#include "lace/window/SDLInput.h"

#include <set>
#include <string>

#include "lace/platform/WindowFit.h"

namespace lace {

// A size with a zero or negative side is ignored and the last good one stays, so the division by
// _window in toDrawable cannot hit zero; the 1 by 1 defaults cover the time before the first call.
void SDLInput::setSizes(const Size& windowSize, const Size& drawableSize, const Size& frameSize) {
    if (windowSize.width > 0 && windowSize.height > 0) _window = windowSize;
    if (drawableSize.width > 0 && drawableSize.height > 0) _drawable = drawableSize;
    if (frameSize.width > 0 && frameSize.height > 0) _frame = frameSize;
    _box = letterbox(_drawable, _frame);
}

bool SDLInput::isFullscreenToggle(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    const SDL_Keycode k = e.key.keysym.sym;
    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    return k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER));
}

// Gives the lowest id not in use: with the mouse on 0 and fingers on 1 and 3, the next is 2. An id
// is free again once its touch has ended.
int SDLInput::allocateId() const {
    std::set<int> used;
    if (_mouseId >= 0) used.insert(_mouseId);
    for (const auto& [key, value] : _fingers)
        used.insert(value.first);
    int id = 0;
    while (used.count(id))
        ++id;
    return id;
}

// With an 800 by 600 window on a 1600 by 1200 drawable, a mouse at (400, 150) and a finger at
// (0.5, 0.25) both give (800, 300).
Vec2 SDLInput::toDrawable(float x, float y, bool normalized) const {
    if (normalized) return Vec2(x * _drawable.width, y * _drawable.height);
    return Vec2(x * _drawable.width / _window.width, y * _drawable.height / _window.height);
}

// Forgetting the touches matters as much as reporting them: a later move or release of the same
// finger or button finds no entry and is dropped, so nothing follows CANCELLED.
void SDLInput::cancelAll(WindowInput& out) {
    if (_mouseId >= 0) out.onTouch(TouchPhase::CANCELLED, _mouseId, _mouseAt, TouchSource::MOUSE);
    _mouseId = -1;
    for (const auto& [key, value] : _fingers)
        out.onTouch(TouchPhase::CANCELLED, value.first, value.second, TouchSource::FINGER);
    _fingers.clear();
}

void SDLInput::handle(const SDL_Event& e, WindowInput& out) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            if (_mouseId >= 0) return;
            if (!drawableToFrame(_box, _frame, toDrawable(e.button.x, e.button.y, false),
                                 &_mouseAt))
                return;  // on a bar
            // Set once the press has landed on the frame. After a press on a bar it stays -1, and
            // the moves and release that follow are ignored.
            _mouseId = allocateId();
            out.onTouch(TouchPhase::BEGAN, _mouseId, _mouseAt, TouchSource::MOUSE);
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || _mouseId < 0) return;
            _mouseAt =
                drawableToFrameClamped(_box, _frame, toDrawable(e.motion.x, e.motion.y, false));
            out.onTouch(TouchPhase::MOVED, _mouseId, _mouseAt, TouchSource::MOUSE);
            return;
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            if (_mouseId < 0) return;
            int id = _mouseId;
            _mouseId = -1;
            _mouseAt =
                drawableToFrameClamped(_box, _frame, toDrawable(e.button.x, e.button.y, false));
            out.onTouch(TouchPhase::ENDED, id, _mouseAt, TouchSource::MOUSE);
            return;
        }
        case SDL_FINGERDOWN: {
            auto key = std::make_pair(static_cast<int64_t>(e.tfinger.touchId),
                                      static_cast<int64_t>(e.tfinger.fingerId));
            if (_fingers.count(key)) return;  // already down: never twice
            Vec2 at;
            if (!drawableToFrame(_box, _frame, toDrawable(e.tfinger.x, e.tfinger.y, true), &at))
                return;  // on a bar
            int id = allocateId();
            _fingers[key] = {id, at};
            out.onTouch(TouchPhase::BEGAN, id, at, TouchSource::FINGER);
            return;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto key = std::make_pair(static_cast<int64_t>(e.tfinger.touchId),
                                      static_cast<int64_t>(e.tfinger.fingerId));
            auto it = _fingers.find(key);
            // An unknown finger went down on a bar or was cancelled, so the rest of its gesture is
            // ignored.
            if (it == _fingers.end()) return;
            Vec2 at =
                drawableToFrameClamped(_box, _frame, toDrawable(e.tfinger.x, e.tfinger.y, true));
            int id = it->second.first;
            if (e.type == SDL_FINGERUP) {
                // Erasing invalidates the iterator, which is why the id was copied out first.
                _fingers.erase(it);
                out.onTouch(TouchPhase::ENDED, id, at, TouchSource::FINGER);
            } else {
                it->second.second = at;
                out.onTouch(TouchPhase::MOVED, id, at, TouchSource::FINGER);
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            SDL_Keycode k = e.key.keysym.sym;
            if (k != SDLK_ESCAPE && k != SDLK_BACKSPACE && k != SDLK_AC_BACK) return;
            if (e.key.repeat) return;
            out.onKeyBack(e.type == SDL_KEYDOWN);
            return;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                if (_background) return;
                // The touches are cancelled first, so the game has none left down when it hears
                // onBackground.
                cancelAll(out);
                _background = true;
                out.onBackground();
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                       e.window.event == SDL_WINDOWEVENT_SHOWN ||
                       e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                if (!_background) return;
                _background = false;
                out.onForeground();
            } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                out.onQuit();
            }
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            // Shares _background with the window events above: if SDL reports both for one switch,
            // the second finds the flag set and does nothing.
            if (_background) return;
            cancelAll(out);
            _background = true;
            out.onBackground();
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            if (!_background) return;
            _background = false;
            out.onForeground();
            return;
        case SDL_QUIT:
            out.onQuit();
            return;
        case SDL_DROPFILE:
            // SDL hands the name over: it is ours to free.
            if (e.drop.file) {
                std::string path = e.drop.file;
                SDL_free(e.drop.file);
                out.onFileDrop(path);
            }
            return;
        default:
            return;
    }
}

}  // namespace lace
