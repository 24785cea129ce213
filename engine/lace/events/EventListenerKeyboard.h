// Key presses and releases.
#pragma once

#include <functional>

#include "lace/events/EventKeyboard.h"
#include "lace/events/EventListener.h"

namespace lace {

class EventListenerKeyboard : public EventListener {
public:
    [[nodiscard]] static EventListenerKeyboard* create();

    // Either function may stay empty, and the dispatcher then skips that half. It runs a copy, so
    // a callback may replace itself.
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

}  // namespace lace
