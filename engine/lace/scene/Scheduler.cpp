/*
 * Runs per-frame callbacks and keyed timers from update(). During a pass nothing is erased: the
 * other methods only set a removed flag, which lookups and the pass skip, and sweep() drops the
 * flagged entries afterwards. Updates scheduled during a pass wait in _addedUpdates until that
 * sweep, while timers are appended straight to _timers. _updating tells the methods which case
 * applies.
 */
#include "lace/scene/Scheduler.h"

#include <algorithm>

#include "lace/base/Log.h"

namespace lace {

namespace {
// Sixty frames of 1/60 s must add up to one second, whatever the float rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// The result is autoreleased, so whoever keeps it has to retain it.
Scheduler* Scheduler::create() {
    auto* s = new Scheduler();
    s->autorelease();
    return s;
}

Scheduler::~Scheduler() = default;

Scheduler::UpdateEntry* Scheduler::findUpdate(void* target) const {
    for (const auto& u : _updates)
        if (u->target == target && !u->removed) return u.get();
    for (const auto& u : _addedUpdates)
        if (u->target == target && !u->removed) return u.get();
    return nullptr;
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, void* target) const {
    for (const auto& t : _timers)
        if (t->target == target && t->key == key && !t->removed) return t.get();
    return nullptr;
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, Callback callback) {
    // With an unchanged priority the live entry keeps its place in the order and its paused flag;
    // only the callback is swapped.
    if (UpdateEntry* u = findUpdate(target)) {
        u->callback = std::move(callback);
        if (u->priority != priority) {
            // Re-insert at the new priority.
            u->removed = true;
        } else {
            return;
        }
    }
    auto entry = std::make_unique<UpdateEntry>(
        UpdateEntry{target, priority, paused, false, _nextOrder++, std::move(callback)});
    if (_updating) {
        _addedUpdates.push_back(std::move(entry));
        return;
    }
    // Sweeping first removes an entry retired just above. upper_bound then places the new one
    // after its equals: priority 0 added to 0, 0, 5 lands at index 2, so equal priorities run in
    // the order they were scheduled.
    sweep();
    auto pos = std::upper_bound(
        _updates.begin(), _updates.end(), priority,
        [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    _updates.insert(pos, std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    if (UpdateEntry* u = findUpdate(target)) u->removed = true;
    if (!_updating) sweep();
}

bool Scheduler::isUpdateScheduled(void* target) const {
    return findUpdate(target) != nullptr;
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (key.empty()) {
        logWarning("Scheduler: a timer needs a key");
        return;
    }
    // The clock, the repeat count and the old callback all stay as they were; the callback passed
    // in is dropped.
    if (Timer* t = findTimer(key, target)) {
        t->interval = interval;
        return;
    }
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->callback = std::move(callback);
    t->interval = std::max(0.0f, interval);
    t->delay = std::max(0.0f, delay);
    t->repeat = repeat;
    t->useDelay = delay > 0;
    // A timer added to a target that is already paused must wait for resumeTarget() like the
    // others.
    t->paused = paused || isTargetPaused(target);
    _timers.push_back(std::move(t));
}

void Scheduler::schedule(Callback callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* t = findTimer(key, target)) t->removed = true;
    if (!_updating) sweep();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto& u : _updates)
        if (u->target == target) u->removed = true;
    for (auto& u : _addedUpdates)
        if (u->target == target) u->removed = true;
    for (auto& t : _timers)
        if (t->target == target) t->removed = true;
    if (!_updating) sweep();
}

void Scheduler::unscheduleAll() {
    for (auto& u : _updates)
        u->removed = true;
    for (auto& u : _addedUpdates)
        u->removed = true;
    for (auto& t : _timers)
        t->removed = true;
    if (!_updating) sweep();
}

void Scheduler::pauseTarget(void* target) {
    for (auto& u : _updates)
        if (u->target == target) u->paused = true;
    for (auto& u : _addedUpdates)
        if (u->target == target) u->paused = true;
    for (auto& t : _timers)
        if (t->target == target) t->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    for (auto& u : _updates)
        if (u->target == target) u->paused = false;
    for (auto& u : _addedUpdates)
        if (u->target == target) u->paused = false;
    for (auto& t : _timers)
        if (t->target == target) t->paused = false;
}

// The first live entry answers for the target, updates before timers. A target with neither counts
// as running.
bool Scheduler::isTargetPaused(void* target) const {
    for (const auto& u : _updates)
        if (u->target == target && !u->removed) return u->paused;
    for (const auto& t : _timers)
        if (t->target == target && !t->removed) return t->paused;
    return false;
}

// Must not run during a pass: it destroys entries that the loops, or a callback still executing,
// refer to. Waiting updates are merged by the same upper_bound rule as in scheduleUpdate(), which
// keeps _updates sorted.
void Scheduler::sweep() {
    std::erase_if(_updates, [](const auto& u) { return u->removed; });
    std::erase_if(_timers, [](const auto& t) { return t->removed; });
    for (auto& added : _addedUpdates) {
        if (added->removed) continue;
        auto pos = std::upper_bound(
            _updates.begin(), _updates.end(), added->priority,
            [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
        _updates.insert(pos, std::move(added));
    }
    _addedUpdates.clear();
}

void Scheduler::runTimer(Timer& t, double dt) {
    if (!t.started) {
        t.started = true;
        return;
    }
    t.elapsed += dt;
    const bool forever = t.repeat == REPEAT_FOREVER;
    if (t.useDelay) {
        if (t.elapsed + kTimeEpsilon < t.delay) return;
        // Time beyond the delay counts towards the first interval: with a delay of 0.5 and 0.6
        // elapsed, 0.1 is carried over.
        t.elapsed -= t.delay;
        t.useDelay = false;
        t.timesExecuted++;
        t.callback(static_cast<float>(t.delay));
        // The callback may have unscheduled this timer. The object itself survives until the
        // sweep, so reading its flag is still valid.
        if (t.removed) return;
        // repeat counts the calls after the first, hence the strict comparison: with repeat 2 the
        // timer ends when timesExecuted reaches 3.
        if (!forever && t.timesExecuted > t.repeat) {
            t.removed = true;
            return;
        }
    }
    // An interval of 0 means once per frame; otherwise catch up on every whole interval.
    const double interval = t.interval > 0 ? t.interval : t.elapsed;
    // With an interval of 0.1 and 0.25 elapsed the callback runs twice, each time with 0.1, and
    // 0.05 stays for the next pass. The local copy holds for the whole pass, even if a callback
    // changes the timer's interval.
    while (t.elapsed + kTimeEpsilon >= interval) {
        t.elapsed -= interval;
        t.timesExecuted++;
        t.callback(static_cast<float>(interval));
        if (t.removed) return;
        if (!forever && t.timesExecuted > t.repeat) {
            t.removed = true;
            return;
        }
        if (t.interval <= 0 || t.elapsed <= 0) break;
    }
    // The tolerance lets a call happen slightly early, which can leave a tiny negative remainder.
    if (t.elapsed < 0) t.elapsed = 0;
}

void Scheduler::update(float dtIn) {
    const float dt = dtIn * _timeScale;
    _updating = true;
    for (size_t i = 0; i < _updates.size(); ++i) {
        UpdateEntry* u = _updates[i].get();
        if (u->removed || u->paused) continue;
        // Copy: the callback may unschedule (and so replace) itself.
        Callback cb = u->callback;
        cb(dt);
    }
    // Timers added by these callbacks get their first (clock-starting) pass now too.
    for (size_t i = 0; i < _timers.size(); ++i) {
        // Access is by index because a callback may append to _timers and reallocate it; the Timer
        // stays put behind its unique_ptr.
        Timer* t = _timers[i].get();
        if (t->removed || t->paused) continue;
        runTimer(*t, dt);
    }
    // Cleared only after both loops, so an update scheduled by a timer's callback also waits for
    // the sweep.
    _updating = false;
    sweep();
}

}  // namespace lace
