// Moves the target by a delta. Moves stack: if something else (another action,
// a drag) shifts the target meanwhile, the move carries on from there.
#pragma once

#include "lace/actions/ActionInterval.h"
#include "lace/base/Geometry.h"

namespace lace {

class MoveBy : public ActionInterval {
public:
    [[nodiscard]] static MoveBy* create(float duration, const Vec2& delta);
    [[nodiscard]] bool initWithDuration(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    [[nodiscard]] MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;
    Vec2 _delta, _start, _previous;
};

}  // namespace lace
