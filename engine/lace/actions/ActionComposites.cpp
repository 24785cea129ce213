// The actions that drive other actions: sequence, spawn, repeat, repeat forever, easing.
#include <algorithm>
#include <cmath>

#include "lace/actions/ActionEase.h"
#include "lace/actions/EaseExponentialIn.h"
#include "lace/actions/EaseExponentialInOut.h"
#include "lace/actions/EaseExponentialOut.h"
#include "lace/actions/Repeat.h"
#include "lace/actions/RepeatForever.h"
#include "lace/actions/Sequence.h"
#include "lace/actions/Spawn.h"
#include "lace/base/Log.h"

namespace lace {

namespace {
// Slack in seconds for comparing elapsed time with the end of a part: t arrives as a rounded
// float, so t times the duration can fall just short of a boundary that has really been reached.
// Without it a part would finish one frame late.
constexpr double kTimeEpsilon = 1e-6;

// A new action, handed out only when its init succeeded.
template <typename T>
[[nodiscard]] T* handOut(T* a, bool initialised) {
    // A failed init leaves an object that nobody else holds, so it is deleted here and create()
    // returns null. On success the new action goes to the autorelease pool, and a caller that
    // keeps it must hold a reference of its own, as ActionEase does with its RefPtr.
    if (!initialised) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

// Clamps while still in double and narrows last, so a time slightly outside a part still gives a
// progress from 0 to 1.
float clamp01(double v) {
    return static_cast<float>(std::clamp(v, 0.0, 1.0));
}
}  // namespace

// ---- Sequence ----

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    return handOut(s, s->initWithVector(actions));
}

// Null entries are skipped. _starts[i] is the sum of the durations before part i: durations 1, 0
// and 2 give starts 0, 1 and 1 and a total of 3. An empty list gives a zero-length sequence, done
// on its first step.
bool Sequence::initWithVector(const std::vector<FiniteTimeAction*>& actions) {
    _actions.clear();
    _starts.clear();
    double total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        _actions.emplace_back(a);
        _starts.push_back(total);
        total += a->getDuration();
    }
    if (!ActionInterval::initWithDuration(static_cast<float>(total))) return false;
    return true;
}

// Copies the parts, not the progress: createWithVector builds the start times afresh and the copy
// begins unstarted.
Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : _actions)
        copies.push_back(a->clone());
    return createWithVector(copies);
}

// Reverses each part and also their order. One part without a reverse makes the whole result null.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) {
            logWarning("Sequence: cannot reverse, a part has no reverse");
            return nullptr;
        }
        reversed.push_back(r);
    }
    return createWithVector(reversed);
}

// Starts no part yet. update() starts each when its turn comes, so a part such as MoveTo reads the
// position its predecessors left behind.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = -1;
    _currentRunning = false;
}

// Only the running part needs a stop: earlier ones were stopped as they finished and later ones
// have not started.
void Sequence::stop() {
    if (_currentRunning && _current >= 0) _actions[static_cast<size_t>(_current)]->stop();
    _currentRunning = false;
    ActionInterval::stop();
}

// Walks forward through the parts until it reaches one still in progress. With parts of 1 and 2
// seconds, a jump to now = 2 ends the first with update(1) and stop(), then starts the second and
// shows it at (2 - 1) / 2 = 0.5.
void Sequence::update(float t) {
    if (!_target) return;
    const double now = t * static_cast<double>(_duration);
    const int n = static_cast<int>(_actions.size());
    while (true) {
        const int next = _currentRunning ? _current : _current + 1;
        if (next >= n) break;
        FiniteTimeAction* a = _actions[static_cast<size_t>(next)].get();
        const double start = _starts[static_cast<size_t>(next)];
        const double duration = a->getDuration();
        // At t = 1 every remaining part finishes whatever the times say, since _duration is a
        // float and the starts are summed in double.
        const bool finishes = t >= 1 || now + kTimeEpsilon >= start + duration;
        if (!_currentRunning) {
            if (!finishes && now + kTimeEpsilon < start) break;
            _current = next;
            // Set before the part is started, so that a stop() arriving from inside the part finds
            // it and stops it too.
            _currentRunning = true;
            a->startWithTarget(_target);
        }
        if (finishes) {
            // Every part ends with exactly one update(1), however far this frame jumps.
            a->update(1);
            if (!_target) return;  // a callback stopped this sequence
            a->stop();
            _currentRunning = false;
            continue;
        }
        a->update(duration > 0 ? clamp01((now - start) / duration) : 1.0f);
        break;
    }
}

// ---- Spawn ----

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    return handOut(s, s->initWithVector(actions));
}

// The parts run side by side, so the longest sets the duration. Nulls are skipped, and _finished
// keeps one flag for each part kept.
bool Spawn::initWithVector(const std::vector<FiniteTimeAction*>& actions) {
    _actions.clear();
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        _actions.emplace_back(a);
        longest = std::max(longest, a->getDuration());
    }
    _finished.assign(_actions.size(), false);
    if (!ActionInterval::initWithDuration(longest)) return false;
    return true;
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : _actions)
        copies.push_back(a->clone());
    return createWithVector(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& a : _actions) {
        FiniteTimeAction* r = a->reverse();
        if (!r) {
            logWarning("Spawn: cannot reverse, a part has no reverse");
            return nullptr;
        }
        reversed.push_back(r);
    }
    return createWithVector(reversed);
}

// Unlike a sequence, all parts start at once and read the target in the same state.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    for (auto& a : _actions)
        a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i)
        if (!_finished[i]) _actions[i]->stop();
    // With every flag set, a second stop() does not stop the parts again.
    std::fill(_finished.begin(), _finished.end(), true);
    ActionInterval::stop();
}

// Turns the shared progress into seconds and gives each part its own share. With parts of 1 and 2
// seconds, t = 0.5 is now = 1: the first finishes while the second is shown at 0.5. Finished parts
// are skipped from then on.
void Spawn::update(float t) {
    if (!_target) return;
    const double now = t * static_cast<double>(_duration);
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* a = _actions[i].get();
        const double duration = a->getDuration();
        if (t >= 1 || now + kTimeEpsilon >= duration) {
            _finished[i] = true;
            a->update(1);
            if (!_target) return;
            a->stop();
        } else {
            a->update(clamp01(now / duration));
            if (!_target) return;
        }
    }
}

// ---- Repeat ----

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* r = new Repeat();
    return handOut(r, r->initWithAction(action, times));
}

// The duration covers all rounds: 0.5 seconds three times is 1.5. A null action makes the init
// return false, so create() gives null.
bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    LACE_ASSERT(action, "Repeat: the action is required");
    _inner = action;
    _times = times;
    if (!ActionInterval::initWithDuration(action ? action->getDuration() * static_cast<float>(times)
                                                 : 0.0f))
        return false;
    return action != nullptr;
}

Repeat* Repeat::clone() const {
    return _inner ? Repeat::create(_inner->clone(), _times) : nullptr;
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = _inner ? _inner->reverse() : nullptr;
    return r ? Repeat::create(r, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    if (_inner && _times > 0) _inner->startWithTarget(target);
}

// The inner action is running only while rounds remain; after the last round, or with zero times,
// there is nothing to stop. Setting _completed to _times makes a second stop() leave it alone.
void Repeat::stop() {
    if (_inner && _completed < _times) _inner->stop();
    _completed = _times;
    ActionInterval::stop();
}

// Counts the rounds that should be over by now and completes those still open. With 0.5 seconds
// three times, t = 0.8 is now = 1.2, so two rounds are due and the third is shown at 1.2 / 0.5 - 2
// = 0.4.
void Repeat::update(float t) {
    if (!_target || !_inner) return;
    const double innerDuration = _inner->getDuration();
    const double now = t * static_cast<double>(_duration);
    // All rounds are due at t = 1, and also for a zero-length inner action, which could not be
    // divided by.
    unsigned due = _times;
    if (t < 1 && innerDuration > 0)
        due =
            std::min<unsigned>(_times, static_cast<unsigned>((now + kTimeEpsilon) / innerDuration));
    while (_completed < due) {
        _inner->update(1);
        if (!_target) return;
        _inner->stop();
        ++_completed;
        // Each round restarts the inner action, so a relative one such as MoveBy goes on from
        // where the last round ended. The final round is not followed by a start, which stop()
        // relies on.
        if (_completed < _times) _inner->startWithTarget(_target);
    }
    if (_completed < _times)
        _inner->update(clamp01(now / innerDuration - static_cast<double>(_completed)));
}

// ---- RepeatForever ----

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* r = new RepeatForever();
    return handOut(r, r->initWithAction(action));
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    LACE_ASSERT(action, "RepeatForever: the action is required");
    _inner = action;
    return action != nullptr;
}

RepeatForever* RepeatForever::clone() const {
    return _inner ? RepeatForever::create(_inner->clone()) : nullptr;
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = _inner ? _inner->reverse() : nullptr;
    return r ? RepeatForever::create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_inner) _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (_inner) _inner->stop();
    ActionInterval::stop();
}

// Replaces the base step, which is what sets _done, so this action never reports itself done and
// runs until stopped.
void RepeatForever::step(float dt) {
    if (!_target || !_inner) return;
    _inner->step(dt);
    // Start the next round with the time left over, as many rounds as this frame covers.
    while (_target && _inner->isDone()) {
        // Time beyond the end of the round. With a 0.5 second inner action at 1.2 elapsed, 0.7 is
        // left: the next round uses 0.5 and the one after it stands at 0.2.
        const double over = static_cast<double>(_inner->getElapsed()) - _inner->getDuration();
        _inner->startWithTarget(_target);
        // The first step after a start ignores its dt and shows t = 0, so it is spent on a zero
        // step before the leftover time is given.
        _inner->step(0);
        // A zero-length inner action is done again at once and would keep this loop going for
        // good, so it gets no further rounds in this frame.
        if (!_target || _inner->getDuration() <= 0 || over <= kTimeEpsilon) break;
        _inner->step(static_cast<float>(over));
    }
}

// ---- easing ----

bool ActionEase::initWithAction(ActionInterval* action) {
    LACE_ASSERT(action, "ActionEase: the action is required");
    _inner = action;
    if (!ActionInterval::initWithDuration(action ? action->getDuration() : 0.0f)) return false;
    return action != nullptr;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_inner) _inner->startWithTarget(target);
}

void ActionEase::stop() {
    if (_inner) _inner->stop();
    ActionInterval::stop();
}

// Drives the inner update() directly rather than its step(), so the wrapper alone keeps the time
// and the inner action sees only eased progress.
void ActionEase::update(float t) {
    if (_target && _inner) _inner->update(ease(t));
}

// The formula gives 2^-10, about 0.001, at t = 0, so the start is returned separately; at t = 1 it
// is exactly 1.
float EaseExponentialIn::ease(float t) const {
    if (t <= 0) return 0;
    return std::pow(2.0f, 10 * (t - 1));
}

// Mirror of the curve above: exactly 0 at the start, but 1 - 2^-10 at the end, hence the separate
// 1.
float EaseExponentialOut::ease(float t) const {
    if (t >= 1) return 1;
    return 1 - std::pow(2.0f, -10 * t);
}

// Each half is an exponential squeezed into half the time and range: t = 0.25 gives about 0.016,
// 0.5 gives 0.5 and 0.75 gives about 0.984. Both ends need their exact values returned separately.
float EaseExponentialInOut::ease(float t) const {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (t < 0.5f) return 0.5f * std::pow(2.0f, 10 * (2 * t - 1));
    return 0.5f * (2 - std::pow(2.0f, -10 * (2 * t - 1)));
}

// The reverse wraps the reversed inner action in the curve's mirror, 1 - f(1 - t). That turns In
// into Out and leaves InOut as it is, so the way back retraces the same speeds. It is null when
// the inner action has no reverse.
#define LACE_EASE_BOILERPLATE(Name, Reverse)                      \
    Name* Name::create(ActionInterval* action) {                  \
        auto* e = new Name();                                     \
        return handOut(e, e->initWithAction(action));             \
    }                                                             \
    Name* Name::clone() const {                                   \
        return _inner ? create(_inner->clone()) : nullptr;        \
    }                                                             \
    ActionEase* Name::reverse() const {                           \
        ActionInterval* r = _inner ? _inner->reverse() : nullptr; \
        return r ? Reverse::create(r) : nullptr;                  \
    }

LACE_EASE_BOILERPLATE(EaseExponentialIn, EaseExponentialOut)
LACE_EASE_BOILERPLATE(EaseExponentialOut, EaseExponentialIn)
LACE_EASE_BOILERPLATE(EaseExponentialInOut, EaseExponentialInOut)

#undef LACE_EASE_BOILERPLATE

}  // namespace lace
