// Runs an interval action again and again; it is never done (stop it by tag or
// with the target's actions). Time left over at the end of a round carries into
// the next.
#pragma once

#include "lace/actions/ActionInterval.h"
#include "lace/base/Ref.h"

namespace lace {

class RepeatForever : public ActionInterval {
public:
    [[nodiscard]] static RepeatForever* create(ActionInterval* action);
    [[nodiscard]] bool initWithAction(ActionInterval* action);
    RepeatForever* clone() const override;
    [[nodiscard]] RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    ActionInterval* getInnerAction() const { return _inner.get(); }

protected:
    RepeatForever() = default;
    RefPtr<ActionInterval> _inner;
};

}  // namespace lace
