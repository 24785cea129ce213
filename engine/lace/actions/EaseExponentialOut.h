// Exponential easing: 1 - 2^(-10t), exactly 1 at t = 1.
#pragma once

#include "lace/actions/ActionEase.h"

namespace lace {

class EaseExponentialOut : public ActionEase {
public:
    [[nodiscard]] static EaseExponentialOut* create(ActionInterval* action);
    EaseExponentialOut* clone() const override;
    [[nodiscard]] ActionEase* reverse() const override;  // EaseExponentialIn of the inner reverse
    float ease(float t) const override;

protected:
    EaseExponentialOut() = default;
};

}  // namespace lace
