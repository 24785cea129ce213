// The bases of the timed actions: finite-time, interval and instant.
#include <algorithm>

#include "lace/actions/ActionInstant.h"
#include "lace/actions/ActionInterval.h"

namespace lace {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    reportNoReverse();
    return nullptr;
}

bool ActionInterval::initWithDuration(float duration) {
    _duration = std::max(0.0f, duration);
    return true;
}

ActionInterval* ActionInterval::reverse() const {
    reportNoReverse();
    return nullptr;
}

bool ActionInterval::isDone() const {
    return _done;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
    _firstTick = true;
    _done = false;
}

void ActionInterval::step(float dt) {
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0;
    } else {
        _elapsed += dt;
    }
    // A zero-length action completes on its first step; otherwise t reaches exactly 1
    // once the elapsed time is within rounding of the duration.
    float t = 1;
    if (_duration > 0 && _elapsed + kTimeEpsilon < _duration)
        t = static_cast<float>(std::clamp(_elapsed / _duration, 0.0, 1.0));
    _done = t >= 1;
    update(t);
}

ActionInstant* ActionInstant::reverse() const {
    reportNoReverse();
    return nullptr;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    _done = true;
    update(1);
}

}  // namespace lace
