/*
 * Keeps a flat list of observers and calls those whose name matches a posted one. Removal marks an
 * entry, and sweep() erases marked ones once no post is running, so the index a post walks with
 * stays valid while callbacks add and remove. Serial numbers only grow, which tells a post which
 * entries came after it began.
 */
#include "lace/director/NotificationCenter.h"

#include <algorithm>

namespace lace {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter instance;
    return &instance;
}

void NotificationCenter::addObserver(void* target, Callback callback, const std::string& name) {
    for (const auto& o : _observers)
        if (!o.removed && o.target == target && o.name == name) return;
    _observers.push_back(Observer{target, name, std::move(callback), _nextSerial++});
}

void NotificationCenter::removeObserver(void* target, const std::string& name) {
    for (auto& o : _observers)
        if (o.target == target && o.name == name) o.removed = true;
    sweep();
}

int NotificationCenter::removeAllObservers(void* target) {
    int n = 0;
    for (auto& o : _observers) {
        if (o.target == target && !o.removed) {
            o.removed = true;
            ++n;
        }
    }
    sweep();
    return n;
}

void NotificationCenter::removeEverything() {
    for (auto& o : _observers)
        o.removed = true;
    sweep();
}

void NotificationCenter::sweep() {
    // Posts can nest, so this is a count: the outermost post does the sweeping.
    if (_posting > 0) return;
    std::erase_if(_observers, [](const Observer& o) { return o.removed; });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // Only those present now; look each up again before calling, it may have gone.
    const uint64_t limit = _nextSerial;
    ++_posting;
    for (size_t i = 0; i < _observers.size(); ++i) {
        if (_observers[i].removed || _observers[i].serial >= limit || _observers[i].name != name)
            continue;
        // A copy, because adding an observer inside the callback can move the vector's storage.
        Callback cb = _observers[i].callback;
        cb(object);
    }
    --_posting;
    sweep();
}

size_t NotificationCenter::getObserverCount() const {
    return static_cast<size_t>(std::count_if(_observers.begin(), _observers.end(),
                                             [](const Observer& o) { return !o.removed; }));
}

}  // namespace lace
