// Touches and the listener types.
#include <algorithm>

#include "lace/events/EventCustom.h"
#include "lace/events/EventListenerCustom.h"
#include "lace/events/EventListenerKeyboard.h"
#include "lace/events/EventListenerTouchOneByOne.h"
#include "lace/events/Touch.h"

namespace lace {

// All three locations start equal, so getDelta() is zero until the first moveTo(). The touch goes
// to autorelease before it is returned.
Touch* Touch::create(int id, const Vec2& location, TouchSource source) {
    auto* t = new Touch();
    t->_id = id;
    t->_source = source;
    t->_start = t->_previous = t->_location = location;
    t->autorelease();
    return t;
}

void Touch::moveTo(const Vec2& location) {
    // Saved before the overwrite, or getDelta() would come out as zero after a move. A touch
    // created at (1,1) and moved to (4,1), then (6,1), has previous (4,1), delta (2,0) and start
    // still (1,1).
    _previous = _location;
    _location = location;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    // Compares the objects themselves, not their ids: two touches with the same id are different
    // here.
    return std::any_of(_claimed.begin(), _claimed.end(),
                       [touch](const RefPtr<Touch>& t) { return t.get() == touch; });
}

void EventListenerTouchOneByOne::claim(Touch* touch) {
    // Claiming a touch twice keeps one entry.
    if (!hasClaimed(touch)) _claimed.emplace_back(touch);
}

void EventListenerTouchOneByOne::unclaim(const Touch* touch) {
    // A touch that was not claimed leaves the list as it was.
    std::erase_if(_claimed, [touch](const RefPtr<Touch>& t) { return t.get() == touch; });
}

void EventListenerTouchOneByOne::letGo(const Touch* touch) {
    unclaim(touch);
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    auto* l = new EventListenerCustom();
    l->_eventName = eventName;
    l->_callback = std::move(callback);
    l->autorelease();
    return l;
}

}  // namespace lace
