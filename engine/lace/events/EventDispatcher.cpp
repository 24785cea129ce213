/*
 * Keeps one list of touch, key and custom listeners and calls them synchronously in priority
 * order. Every delivery walks a snapshot from ordered() and asks eligible() again before each
 * call, so a listener removed or disabled by an earlier callback is passed over. Removal has two
 * stages: killEntry() marks the entry dead and drops it from the lookup maps at once, and sweep()
 * erases it from the list when no dispatch is running. Touches carry state between calls: _touches
 * holds those that are down, each touch listener remembers what it claimed, and _endedWhileOff
 * keeps claimed touches that finished while the switch was off.
 */
#include "lace/events/EventDispatcher.h"

#include <algorithm>

#include "lace/base/Log.h"
#include "lace/events/EventCustom.h"
#include "lace/events/EventListenerCustom.h"
#include "lace/events/EventListenerKeyboard.h"
#include "lace/events/EventListenerTouchOneByOne.h"
#include "lace/events/Touch.h"

namespace lace {

namespace {

// Holds a count up while a dispatch runs, so removals are deferred.
struct DispatchScope {
    int& depth;
    // A count and not a flag, because a callback may dispatch again: the inner dispatch goes from
    // 1 to 2 and back to 1, so its sweep does nothing and the outer one cleans up at 0.
    explicit DispatchScope(int& d) : depth(d) { ++depth; }
    ~DispatchScope() { --depth; }
};

}  // namespace

EventDispatcher* EventDispatcher::create() {
    auto* d = new EventDispatcher();
    d->autorelease();
    return d;
}

EventDispatcher::~EventDispatcher() {
    // With the count at 0 the sweep inside removeAllEventListeners() erases the entries; above 0
    // it would return early.
    _dispatching = 0;
    removeAllEventListeners();
}

void EventDispatcher::addEntry(EventListener* listener, Node* node, int priority) {
    if (!listener) {
        logWarning("EventDispatcher: cannot add a null listener");
        return;
    }
    // A listener has at most one live entry, since its node and priority are also written into the
    // listener itself. killEntry() clears this map at once, so a listener removed in its own
    // callback can be added again while its dead entry still awaits the sweep.
    if (_byListener.count(listener)) {
        logWarning("EventDispatcher: the listener is registered already");
        return;
    }
    auto e = std::make_shared<Entry>();
    e->listener = listener;
    e->node = node;
    e->priority = priority;
    // Grows with each registration and settles ties between equal priorities or listeners of one
    // node; std::sort alone does not keep equal elements in order.
    e->order = _nextOrder++;
    listener->_registered = true;
    listener->_node = node;
    listener->_fixedPriority = priority;
    _entries.push_back(e);
    _byListener[listener] = e;
    if (node) _byNode[node].push_back(e);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        logWarning("EventDispatcher: a scene-graph listener needs a node");
        return;
    }
    addEntry(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener,
                                                        int fixedPriority) {
    // ordered() groups by node first and then by sign, so a 0 without a node would land among the
    // positive priorities, ahead of 1.
    if (fixedPriority == 0) {
        logWarning("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners");
        return;
    }
    addEntry(listener, nullptr, fixedPriority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, std::function<void(EventCustom*)> callback) {
    EventListenerCustom* l = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(l, 1);
    return l;
}

void EventDispatcher::killEntry(const EntryPtr& e) {
    // While a dispatch runs, the bulk removals can pass entries that are dead already. Their
    // listener may have been registered anew since, and going on would wipe out that new
    // registration.
    if (!e->alive) return;
    e->alive = false;
    EventListener* l = e->listener.get();
    l->_registered = false;
    l->_node = nullptr;
    _byListener.erase(l);
    if (e->node) {
        auto it = _byNode.find(e->node);
        if (it != _byNode.end()) {
            std::erase(it->second, e);
            // The key goes with the last entry, so the map keeps no pointer to a node that has no
            // listeners left.
            if (it->second.empty()) _byNode.erase(it);
        }
    }
}

void EventDispatcher::sweep() {
    // Until the outermost dispatch ends, dead entries stay in the list and keep their listeners
    // referenced, which lets deliverTouch() still clear the claims of a listener removed midway.
    if (_dispatching > 0) return;
    std::erase_if(_entries, [](const EntryPtr& e) { return !e->alive; });
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    auto it = _byListener.find(listener);
    if (it == _byListener.end()) return;
    // Keep the listener alive until its entry is swept (it may be the one calling us).
    EntryPtr e = it->second;
    // Passing it->second itself would not do: killEntry() erases that map slot while still using
    // the reference it was given.
    killEntry(e);
    sweep();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node) return;
    auto it = _byNode.find(node);
    if (it != _byNode.end()) {
        // A copy, because killEntry() erases from this very list and drops it from the map with
        // the last entry.
        std::vector<EntryPtr> entries = it->second;
        for (const auto& e : entries)
            killEntry(e);
    }
    sweep();
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<EntryPtr> entries = _entries;
    for (const auto& e : entries) {
        // The type test must come before the cast below. After it the name alone decides, so
        // listeners tied to a node go as well.
        if (!e->alive || e->listener->getType() != EventListener::Type::CUSTOM) continue;
        if (static_cast<EventListenerCustom*>(e->listener.get())->getEventName() == eventName)
            killEntry(e);
    }
    sweep();
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EntryPtr> entries = _entries;
    for (const auto& e : entries)
        killEntry(e);
    sweep();
}

bool EventDispatcher::hasEventListener(const EventListener* listener) const {
    return _byListener.count(listener) > 0;
}

size_t EventDispatcher::getListenerCount() const {
    return _byListener.size();
}

bool EventDispatcher::eligible(const Entry& e) const {
    if (!e.alive || !e.listener->isEnabled()) return false;
    // Without a ListenerOrder a node's listener is never eligible; a fixed-priority one does not
    // depend on it.
    return !e.node || (_order && _order->isRunning(e.node));
}

// Fixed priorities 3, -5 and 1 with listeners on nodes numbered 2 and 9 come out as -5, node 9,
// node 2, 1, 3. A customName is passed only together with the CUSTOM type, which is what makes the
// cast to EventListenerCustom valid.
std::vector<EventDispatcher::EntryPtr> EventDispatcher::ordered(EventListener::Type type,
                                                                const std::string* customName) {
    std::vector<EntryPtr> negative, graph, positive;
    for (const auto& e : _entries) {
        if (!e->alive || e->listener->getType() != type) continue;
        if (customName &&
            static_cast<EventListenerCustom*>(e->listener.get())->getEventName() != *customName)
            continue;
        if (e->node)
            graph.push_back(e);
        else if (e->priority < 0)
            negative.push_back(e);
        else
            positive.push_back(e);
    }
    auto byPriority = [](const EntryPtr& a, const EntryPtr& b) {
        if (a->priority != b->priority) return a->priority < b->priority;
        return a->order < b->order;
    };
    std::sort(negative.begin(), negative.end(), byPriority);
    std::sort(positive.begin(), positive.end(), byPriority);
    if (!graph.empty()) {
        std::unordered_map<const Node*, int> index;
        // With no order object the index stays empty and the erase below drops all node listeners.
        // That erase has to precede the sort, where operator[] would insert a missing node as 0
        // and give it a place.
        if (_order) _order->numberInDrawingOrder(index);
        // Nodes outside the running scene cannot hear anything; drop them here.
        std::erase_if(graph, [&](const EntryPtr& e) { return !index.count(e->node); });
        std::sort(graph.begin(), graph.end(), [&](const EntryPtr& a, const EntryPtr& b) {
            int ia = index[a->node], ib = index[b->node];
            if (ia != ib) return ia > ib;
            return a->order < b->order;
        });
    }
    std::vector<EntryPtr> all;
    all.reserve(negative.size() + graph.size() + positive.size());
    all.insert(all.end(), negative.begin(), negative.end());
    all.insert(all.end(), graph.begin(), graph.end());
    all.insert(all.end(), positive.begin(), positive.end());
    return all;
}

void EventDispatcher::setEnabled(bool enabled) {
    const bool wasOff = !_enabled;
    _enabled = enabled;
    // Only the change from off to on sends the cancels; a repeated setEnabled(true) does nothing
    // more.
    if (enabled && wasOff) cancelTouchesEndedWhileOff();
}

size_t EventDispatcher::getClaimedTouchCount() const {
    size_t n = 0;
    for (const auto& e : _entries)
        if (e->alive && e->listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
            n += static_cast<EventListenerTouchOneByOne*>(e->listener.get())->getClaimedCount();
    return n;
}

std::vector<Node*> EventDispatcher::getTouchListenerNodes() {
    std::vector<Node*> nodes;
    for (const auto& e : ordered(EventListener::Type::TOUCH_ONE_BY_ONE, nullptr))
        if (e->node && eligible(*e) &&
            std::find(nodes.begin(), nodes.end(), e->node) == nodes.end())
            nodes.push_back(e->node);
    return nodes;
}

void EventDispatcher::cancelTouchesEndedWhileOff() {
    std::vector<RefPtr<Touch>> ended;
    // Emptied before any callback runs, so a callback that turns the switch off and on again
    // neither repeats a cancel nor changes the list being walked.
    ended.swap(_endedWhileOff);
    for (const auto& t : ended) {
        RefPtr<EventTouch> event = adopt(new EventTouch());
        event->setEventCode(EventTouch::EventCode::CANCELLED);
        dispatchTouchEvent(event.get(), t.get());
    }
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event, Touch* touch) {
    {
        DispatchScope scope(_dispatching);
        deliverTouch(event, touch);
    }
    // Has to follow the inner block: while the scope is open the count is above 0 and the sweep
    // would return early.
    sweep();
}

// A down is offered along the list, and later codes go only to listeners that claimed the touch.
// If the first listener claims without swallowing and the second claims with swallowing, both get
// the moves and the end, and a third hears nothing of the touch.
void EventDispatcher::deliverTouch(EventTouch* event, Touch* touch) {
    event->setTouches({touch});
    const auto code = event->getEventCode();
    const bool finishing =
        code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED;
    std::vector<EntryPtr> entries = ordered(EventListener::Type::TOUCH_ONE_BY_ONE, nullptr);
    for (const auto& e : entries) {
        if (!eligible(*e)) continue;
        // Hold the listener: its callback may remove it.
        RefPtr<EventListener> hold = e->listener;
        auto* l = static_cast<EventListenerTouchOneByOne*>(hold.get());
        event->setCurrentTarget(e->node);
        bool claimed = false;
        if (code == EventTouch::EventCode::BEGAN) {
            if (l->onTouchBegan && l->onTouchBegan(touch, event)) {
                claimed = true;
                l->claim(touch);
            }
        } else if (l->hasClaimed(touch)) {
            claimed = true;
            // Given up before the callback, so the listener no longer counts the touch as claimed
            // while it handles the end.
            if (finishing) l->unclaim(touch);
            const auto& cb = code == EventTouch::EventCode::MOVED   ? l->onTouchMoved
                             : code == EventTouch::EventCode::ENDED ? l->onTouchEnded
                                                                    : l->onTouchCancelled;
            if (cb) {
                auto call = cb;  // the listener may replace its own callback
                call(touch, event);
            }
        }
        // Stopping ends the delivery whether or not this listener claimed the touch; swallowing
        // works only for one that did.
        if (event->isStopped()) break;
        if (claimed && l->isSwallowTouches()) break;
    }
    event->setCurrentTarget(nullptr);
    // This pass tests neither alive nor enabled: a listener disabled since the down gives the
    // touch up without hearing its end.
    if (finishing) {
        // Nobody may keep a finished touch, also those skipped above.
        for (const auto& e : _entries)
            if (e->listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
                static_cast<EventListenerTouchOneByOne*>(e->listener.get())->unclaim(touch);
    }
}

void EventDispatcher::dispatchTouch(EventTouch::EventCode code, int touchId,
                                    const Vec2& scenePoint, TouchSource source) {
    RefPtr<Touch> touch;
    auto it = _touches.find(touchId);
    if (code == EventTouch::EventCode::BEGAN) {
        if (it != _touches.end()) {
            // The old touch never ended: cancel it so nothing stays pressed.
            dispatchTouch(EventTouch::EventCode::CANCELLED, touchId, it->second->getLocation());
        }
        touch = Touch::create(touchId, scenePoint, source);
        _touches[touchId] = touch;
    } else {
        if (it == _touches.end()) return;  // a move or end without a down: nothing to follow
        touch = it->second;
        // Done even with the switch off, so the touch has its current location when deliveries
        // resume.
        touch->moveTo(scenePoint);
        // Leaves the map before delivery, so callbacks see the id as up already; the local
        // reference keeps the touch for the rest of the call.
        if (code != EventTouch::EventCode::MOVED) _touches.erase(touchId);
    }
    const bool finishing =
        code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED;
    // Say touch 0 is claimed, the switch goes off and the finger lifts: the touch is stored here
    // and cancelled by the next setEnabled(true). An unclaimed one is dropped, as no listener
    // waits for its end. A down made while off is followed in _touches but offered to nobody, so
    // its later moves reach no listener.
    if (!_enabled) {
        if (finishing) {
            bool claimed = false;
            for (const auto& e : _entries)
                if (e->listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE &&
                    static_cast<EventListenerTouchOneByOne*>(e->listener.get())
                        ->hasClaimed(touch.get()))
                    claimed = true;
            if (claimed) _endedWhileOff.push_back(touch);
        }
        return;
    }
    RefPtr<EventTouch> event = adopt(new EventTouch());
    event->setEventCode(code);
    dispatchTouchEvent(event.get(), touch.get());
}

void EventDispatcher::cancelTouches() {
    std::map<int, RefPtr<Touch>> down;
    // The map is empty before the first callback, so later moves and lifts of these ids find
    // nothing, and a touch begun by a callback is not cancelled with them.
    down.swap(_touches);
    for (const auto& [id, touch] : down) {
        // Asked anew for each touch, because a cancel callback may turn the switch off halfway;
        // claimed touches still left then wait for it to go on.
        if (!_enabled) {
            for (const auto& e : _entries)
                if (e->listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE &&
                    static_cast<EventListenerTouchOneByOne*>(e->listener.get())
                        ->hasClaimed(touch.get())) {
                    _endedWhileOff.push_back(touch);
                    // Stored once however many listeners claimed it, since one cancelled event
                    // reaches them all.
                    break;
                }
            continue;
        }
        RefPtr<EventTouch> event(new EventTouch());
        event->release();
        event->setEventCode(EventTouch::EventCode::CANCELLED);
        dispatchTouchEvent(event.get(), touch.get());
    }
}

void EventDispatcher::dispatchKey(EventKeyboard::KeyCode keyCode, bool pressed) {
    if (!_enabled) return;
    RefPtr<EventKeyboard> event = adopt(new EventKeyboard(keyCode, pressed));
    dispatchEvent(event.get());
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    if (!_enabled) return;
    RefPtr<EventCustom> event = adopt(new EventCustom(eventName));
    // Handed on as a bare pointer. Delivery ends before this call returns, so the data must last
    // that long, and longer only if a listener keeps the pointer.
    event->setUserData(userData);
    dispatchEvent(event.get());
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!_enabled || !event) return;
    if (event->getType() == Event::Type::TOUCH) {
        auto* te = static_cast<EventTouch*>(event);
        for (Touch* t : te->getTouches())
            dispatchTouchEvent(te, t);
        return;
    }
    {
        DispatchScope scope(_dispatching);
        std::vector<EntryPtr> entries;
        if (event->getType() == Event::Type::KEYBOARD) {
            entries = ordered(EventListener::Type::KEYBOARD, nullptr);
        } else {
            entries = ordered(EventListener::Type::CUSTOM,
                              &static_cast<EventCustom*>(event)->getEventName());
        }
        for (const auto& e : entries) {
            // Asked at each step because the snapshot may be stale: an earlier callback can have
            // removed or disabled this listener.
            if (!eligible(*e)) continue;
            RefPtr<EventListener> hold = e->listener;
            event->setCurrentTarget(e->node);
            if (event->getType() == Event::Type::KEYBOARD) {
                auto* l = static_cast<EventListenerKeyboard*>(hold.get());
                auto* ke = static_cast<EventKeyboard*>(event);
                // A copy, so a callback that assigns a new function to its listener does not
                // destroy the one that is running.
                auto cb = ke->isPressed() ? l->onKeyPressed : l->onKeyReleased;
                if (cb) cb(ke->getKeyCode(), event);
            } else {
                auto* l = static_cast<EventListenerCustom*>(hold.get());
                auto cb = l->_callback;
                if (cb) cb(static_cast<EventCustom*>(event));
            }
            if (event->isStopped()) break;
        }
        event->setCurrentTarget(nullptr);
    }
    sweep();
}

}  // namespace lace
