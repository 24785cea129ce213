// Named notifications between parts that do not know each other (the host's
// "event_come_to_background" / "event_come_to_foreground").
//
// Observers are called in the order they were added. Adding or removing
// observers from inside a callback is safe: a removed observer is not called
// again, one added during a post hears the next post.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lace/base/Ref.h"

namespace lace {

class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter* getInstance();

    // One observation per (target, name); adding it again is ignored.
    void addObserver(void* target, Callback callback, const std::string& name);
    template <typename T>
    void addObserver(T* target, void (T::*selector)(Ref*), const std::string& name) {
        addObserver(
            static_cast<void*>(target), [target, selector](Ref* o) { (target->*selector)(o); },
            name);
    }
    void removeObserver(void* target, const std::string& name);
    // Every observation of the target; returns how many were removed.
    int removeAllObservers(void* target);
    void removeEverything();

    void postNotification(const std::string& name, Ref* object = nullptr);
    size_t getObserverCount() const;

private:
    NotificationCenter() = default;
    struct Observer {
        void* target;
        std::string name;
        Callback callback;
        uint64_t serial;
        bool removed = false;
    };
    void sweep();

    std::vector<Observer> _observers;
    uint64_t _nextSerial = 0;
    int _posting = 0;
};

}  // namespace lace
