// Hops to a position.
#pragma once

#include "lace/actions/JumpBy.h"

namespace lace {

class JumpTo : public JumpBy {
public:
    [[nodiscard]] static JumpTo* create(float duration, const Vec2& position, float height,
                                        int jumps);
    JumpTo* clone() const override;
    [[nodiscard]] JumpTo* reverse() const override;  // not defined: null
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpTo() = default;
    // Kept apart from the inherited _delta because the displacement to a fixed position depends on
    // where the target stands when the action starts.
    Vec2 _end;
};

}  // namespace lace
