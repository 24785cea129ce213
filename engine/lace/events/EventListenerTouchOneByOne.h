// Touches one at a time. onTouchBegan decides whether the listener takes a
// touch; a taken touch's moves, end or cancel come to it. With swallowing on,
// nobody after it sees a touch it took.
#pragma once

#include <functional>
#include <vector>

#include "lace/base/Ref.h"
#include "lace/events/EventListener.h"
#include "lace/events/Touch.h"

namespace lace {

class Event;

class EventListenerTouchOneByOne : public EventListener {
public:
    [[nodiscard]] static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

    bool hasClaimed(const Touch* touch) const;
    size_t getClaimedCount() const { return _claimed.size(); }
    // Gives up a touch it took: the finger's later moves and its end or cancel no longer come
    // here (it goes on for whoever else took it).
    void letGo(const Touch* touch);

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    void claim(Touch* touch);
    void unclaim(const Touch* touch);

    bool _swallow = false;
    std::vector<RefPtr<Touch>> _claimed;
};

}  // namespace lace
