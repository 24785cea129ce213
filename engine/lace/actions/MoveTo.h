// Moves the target to a position.
#pragma once

#include "lace/actions/MoveBy.h"

namespace lace {

class MoveTo : public MoveBy {
public:
    [[nodiscard]] static MoveTo* create(float duration, const Vec2& position);
    [[nodiscard]] bool initWithDuration(float duration, const Vec2& position);
    MoveTo* clone() const override;
    [[nodiscard]] MoveTo* reverse() const override;  // not defined: null
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo() = default;
    Vec2 _end;
};

}  // namespace lace
