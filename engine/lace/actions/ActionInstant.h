// An action that happens at once: its one step is update(1).
#pragma once

#include "lace/actions/FiniteTimeAction.h"

namespace lace {

class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    [[nodiscard]] ActionInstant* reverse() const override;
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    ActionInstant() = default;
    bool _done = false;
};

}  // namespace lace
