// An action that runs for a duration. The frame in which it starts shows its
// start state (t = 0); every later frame advances it by that frame's dt; the
// last step shows exactly t = 1. Derive from it for new timed actions: set the
// duration with initWithDuration and change the target in update(t).
#pragma once

#include "lace/actions/FiniteTimeAction.h"

namespace lace {

class ActionInterval : public FiniteTimeAction {
public:
    [[nodiscard]] bool initWithDuration(float duration);
    ActionInterval* clone() const override = 0;
    [[nodiscard]] ActionInterval* reverse() const override;

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    float getElapsed() const { return static_cast<float>(_elapsed); }

protected:
    ActionInterval() = default;
    double _elapsed = 0;
    bool _firstTick = true;
    bool _done = false;
};

}  // namespace lace
