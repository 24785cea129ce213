// Hears one named custom event.
#pragma once

#include <functional>
#include <string>

#include "lace/events/EventListener.h"

namespace lace {

class EventCustom;

class EventListenerCustom : public EventListener {
public:
    // An empty callback is allowed: the dispatcher skips the call, yet the listener still counts
    // as registered.
    [[nodiscard]] static EventListenerCustom* create(const std::string& eventName,
                                                     std::function<void(EventCustom*)> callback);
    const std::string& getEventName() const { return _eventName; }

private:
    // Lets the dispatcher read _callback, which has no getter; the friendship declared in
    // EventListener does not extend to derived classes.
    friend class EventDispatcher;
    EventListenerCustom() : EventListener(Type::CUSTOM) {}
    std::string _eventName;
    std::function<void(EventCustom*)> _callback;
};

}  // namespace lace
