// Exponential easing: the in curve on the first half, the out curve on the second.
#pragma once

#include "lace/actions/ActionEase.h"

namespace lace {

class EaseExponentialInOut : public ActionEase {
public:
    [[nodiscard]] static EaseExponentialInOut* create(ActionInterval* action);
    EaseExponentialInOut* clone() const override;
    [[nodiscard]] ActionEase* reverse()
        const override;  // EaseExponentialInOut of the inner reverse
    float ease(float t) const override;

protected:
    EaseExponentialInOut() = default;
};

}  // namespace lace
