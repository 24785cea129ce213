// Time-driven callbacks: per-frame updates and timers, one scheduler per run (on the stage).
//
// How it works: each frame the director calls update(dt) once. Per-frame updates
// run first, by ascending priority (the action manager sits at the lowest, so
// actions step before any node's update), then timers in the order they were
// scheduled. A timer's clock starts at the first pass after it was scheduled,
// so a one-shot with delay 0 runs in the next frame, never in the frame that
// scheduled it. Removing or adding entries from inside a callback is safe:
// removed entries are skipped at once and swept after the pass; updates added
// during a pass first run in the next frame.
//
// Targets are plain pointers used as keys (a node, or any object that
// schedules itself); the scheduler owns nothing.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lace/base/Ref.h"

namespace lace {

class Scheduler : public Ref {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;
    static constexpr int PRIORITY_SYSTEM = INT_MIN;
    static constexpr int PRIORITY_NON_SYSTEM_MIN = INT_MIN + 1;

    [[nodiscard]] static Scheduler* create();
    ~Scheduler() override;

    void update(float dt);

    // A per-frame update for the target; a target has at most one (a second call
    // only changes its priority and callback).
    void scheduleUpdate(void* target, int priority, bool paused, Callback callback);
    template <typename T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        scheduleUpdate(target, priority, paused, [target](float dt) { target->update(dt); });
    }
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(void* target) const;

    // A timer: called every `interval` seconds (every frame for 0), `repeat` times after
    // the first call (REPEAT_FOREVER for ever), the first call after `delay`. Scheduling
    // a key that is already live for the target only changes its interval.
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(Callback callback, void* target, float interval, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;

    void unscheduleAllForTarget(void* target);  // updates and timers
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Scales every dt handed out (1 by default).
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

private:
    Scheduler() = default;

    struct UpdateEntry {
        void* target;
        int priority;
        bool paused;
        bool removed;
        uint64_t order;
        Callback callback;
    };
    struct Timer {
        void* target;
        std::string key;
        Callback callback;
        double interval;
        double delay;
        unsigned repeat;
        unsigned timesExecuted = 0;
        double elapsed = 0;
        bool started = false;  // the first pass that sees a timer only starts its clock
        bool useDelay;
        bool paused;
        bool removed = false;
    };

    UpdateEntry* findUpdate(void* target) const;
    Timer* findTimer(const std::string& key, void* target) const;
    void sweep();
    void runTimer(Timer& t, double dt);

    std::vector<std::unique_ptr<UpdateEntry>> _updates;       // sorted by priority, then order
    std::vector<std::unique_ptr<UpdateEntry>> _addedUpdates;  // added during a pass
    std::vector<std::unique_ptr<Timer>> _timers;
    uint64_t _nextOrder = 0;
    bool _updating = false;
    float _timeScale = 1;
};

}  // namespace lace
