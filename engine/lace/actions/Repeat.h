// Runs an action a number of times; each round is finished and restarted even
// when one frame covers several rounds.
#pragma once

#include "lace/actions/ActionInterval.h"
#include "lace/base/Ref.h"

namespace lace {

class Repeat : public ActionInterval {
public:
    [[nodiscard]] static Repeat* create(FiniteTimeAction* action, unsigned times);
    [[nodiscard]] bool initWithAction(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    [[nodiscard]] Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return _inner.get(); }

protected:
    Repeat() = default;
    RefPtr<FiniteTimeAction> _inner;
    unsigned _times = 1;
    unsigned _completed = 0;
};

}  // namespace lace
