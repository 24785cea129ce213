// Delivers touches, keys and custom events to listeners.
//
// Order, for every kind of event: fixed-priority listeners with a negative
// priority (ascending), then scene-graph listeners from the front-most node
// back (the reverse of drawing order; several listeners of one node in the
// order they were added), then fixed-priority listeners with a positive
// priority (ascending); equal fixed priorities in the order added.
//
// A listener is skipped while it is disabled, while its node is not running,
// and once it is removed. The dispatcher does not see nodes: the stage hands it a
// ListenerOrder that says which are running and where the running scene draws
// them; without one, scene-graph listeners hear nothing. Listeners added during a dispatch hear the
// next event, not the current one; listeners removed during a dispatch are not called again, even
// for the current event. A listener may be removed and added again (a new priority) from inside its
// own callback.
//
// Touches: dispatchTouch keeps a Touch per id (start, previous and current
// location). A listener that takes a touch in began gets its moves and its
// end or cancel; a swallowing one hides the touch from everyone after it.
// A new down for an id that is still down first cancels the old touch.
//
// The switch: while setEnabled(false), every event is dropped; the dispatcher
// still follows the touches, and a touch that was taken before the switch and
// ended while it was off reaches its takers as cancelled when the switch goes
// on again, so nothing stays pressed. cancelTouches ends every touch that is down
// the same way at once.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "lace/base/Geometry.h"
#include "lace/base/Ref.h"
#include "lace/events/EventKeyboard.h"
#include "lace/events/EventListener.h"
#include "lace/events/EventTouch.h"
#include "lace/events/ListenerOrder.h"
#include "lace/events/Touch.h"

namespace lace {

class Event;
class EventCustom;
class EventListener;
class EventListenerCustom;
class Node;

class EventDispatcher : public Ref {
public:
    [[nodiscard]] static EventDispatcher* create();
    ~EventDispatcher() override;

    // The running scene's nodes as the scene-graph listeners need them (not retained).
    void setListenerOrder(const ListenerOrder* order) { _order = order; }

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0 (that is the scene graph's place).
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom listener at fixed priority 1; returns it (held by the dispatcher).
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    bool hasEventListener(const EventListener* listener) const;
    size_t getListenerCount() const;

    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Injection, as the host and the test harness deliver input. The source counts at the
    // down only: a touch stays what it began as.
    void dispatchTouch(EventTouch::EventCode code, int touchId, const Vec2& scenePoint,
                       TouchSource source = TouchSource::FINGER);
    void dispatchKey(EventKeyboard::KeyCode keyCode, bool pressed);
    // Takes every touch that is down now from its takers, who hear it cancelled (with the
    // switch off: when it goes on again); the finger's later moves and its lift are
    // ignored. For a modal layer that appears while a finger is down.
    void cancelTouches();
    // Touches currently down (for leak and stuck-input checks).
    size_t getActiveTouchCount() const { return _touches.size(); }
    // Touches some listener still holds as taken (each listener's count, summed); with
    // the switch on and no finger down this is 0 unless an end went missing.
    size_t getClaimedTouchCount() const;
    // The nodes whose touch listeners would hear a touch now (enabled, running, under the
    // running scene), front-most first, each once: what a tester's finger would aim at.
    // Fixed-priority listeners have no node and are not among them.
    std::vector<Node*> getTouchListenerNodes();

private:
    EventDispatcher() = default;

    struct Entry {
        RefPtr<EventListener> listener;
        Node* node = nullptr;  // null for fixed priority
        int priority = 0;
        uint64_t order = 0;
        bool alive = true;
    };
    using EntryPtr = std::shared_ptr<Entry>;

    void addEntry(EventListener* listener, Node* node, int priority);
    void killEntry(const EntryPtr& e);
    void sweep();
    // Entries that hear this kind of event, in delivery order, snapshotted.
    std::vector<EntryPtr> ordered(EventListener::Type type, const std::string* customName);
    bool eligible(const Entry& e) const;

    void dispatchTouchEvent(EventTouch* event, Touch* touch);
    void deliverTouch(EventTouch* event, Touch* touch);
    void cancelTouchesEndedWhileOff();

    std::vector<EntryPtr> _entries;
    std::unordered_map<const EventListener*, EntryPtr> _byListener;
    std::unordered_map<const Node*, std::vector<EntryPtr>> _byNode;
    const ListenerOrder* _order = nullptr;
    uint64_t _nextOrder = 0;
    int _dispatching = 0;
    bool _enabled = true;

    std::map<int, RefPtr<Touch>> _touches;
    std::vector<RefPtr<Touch>> _endedWhileOff;
};

}  // namespace lace
