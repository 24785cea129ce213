// Rotates the target to an angle (degrees, clockwise) the short way round.
#pragma once

#include "lace/actions/ActionInterval.h"

namespace lace {

class RotateTo : public ActionInterval {
public:
    [[nodiscard]] static RotateTo* create(float duration, float degrees);
    [[nodiscard]] bool initWithDuration(float duration, float degrees);
    RotateTo* clone() const override;
    [[nodiscard]] RotateTo* reverse() const override;  // not defined: null
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo() = default;
    float _end = 0, _start = 0, _diff = 0;
};

}  // namespace lace
