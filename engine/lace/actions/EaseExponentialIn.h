// Exponential easing: 2^(10(t-1)), exactly 0 at t = 0.
#pragma once

#include "lace/actions/ActionEase.h"

namespace lace {

class EaseExponentialIn : public ActionEase {
public:
    [[nodiscard]] static EaseExponentialIn* create(ActionInterval* action);
    EaseExponentialIn* clone() const override;
    [[nodiscard]] ActionEase* reverse() const override;  // EaseExponentialOut of the inner reverse
    float ease(float t) const override;

protected:
    EaseExponentialIn() = default;
};

}  // namespace lace
