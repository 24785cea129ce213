// Waits.
#pragma once

#include "lace/actions/ActionInterval.h"

namespace lace {

// Adds no fields: the length of the wait is the _duration inherited from FiniteTimeAction, and
// startWithTarget() is not overridden.
class DelayTime : public ActionInterval {
public:
    [[nodiscard]] static DelayTime* create(float duration);
    DelayTime* clone() const override;
    [[nodiscard]] DelayTime* reverse() const override;
    void update(float t) override;

protected:
    DelayTime() = default;
};

}  // namespace lace
