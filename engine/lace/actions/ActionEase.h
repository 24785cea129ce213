// Base of the easing wrappers: the inner action sees the eased progress.
#pragma once

#include "lace/actions/ActionInterval.h"
#include "lace/base/Ref.h"

namespace lace {

class ActionEase : public ActionInterval {
public:
    [[nodiscard]] bool initWithAction(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return _inner.get(); }
    // The easing curve: f(0) = 0 and f(1) = 1 exactly.
    virtual float ease(float t) const = 0;

protected:
    ActionEase() = default;
    RefPtr<ActionInterval> _inner;
};

}  // namespace lace
