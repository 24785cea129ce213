// Waits.
#pragma once

#include "lace/actions/ActionInterval.h"

namespace lace {

// An interval with no fields of its own beyond those of ActionInterval; the duration is the only
// parameter create takes.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float t) override;

protected:
    DelayTime() = default;
};

}  // namespace lace
