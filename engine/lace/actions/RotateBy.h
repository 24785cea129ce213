// Rotates the target by an angle (degrees, clockwise).
#pragma once

#include "lace/actions/ActionInterval.h"

namespace lace {

// The angle is relative, so a reverse exists, unlike for RotateTo, where it is null. Positive
// degrees turn clockwise, so -90 is a quarter turn counterclockwise.
class RotateBy : public ActionInterval {
public:
    [[nodiscard]] static RotateBy* create(float duration, float deltaDegrees);
    [[nodiscard]] bool initWithDuration(float duration, float deltaDegrees);
    RotateBy* clone() const override;
    [[nodiscard]] RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;
    float _delta = 0, _start = 0;
};

}  // namespace lace
