// Parabolic hops over a displacement: each of `jumps` hops rises `height` above
// the straight line. Stacks with other moves like MoveBy.
#pragma once

#include "lace/actions/ActionInterval.h"
#include "lace/base/Geometry.h"

namespace lace {

class JumpBy : public ActionInterval {
public:
    [[nodiscard]] static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    [[nodiscard]] bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    [[nodiscard]] JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy() = default;
    Vec2 _delta, _start, _previous;
    float _height = 0;
    int _jumps = 1;
};

}  // namespace lace
