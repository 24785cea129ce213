// An action with a duration: the base of instants (duration 0) and intervals.
#pragma once

#include "lace/scene/Action.h"

namespace lace {

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    FiniteTimeAction* clone() const override = 0;
    [[nodiscard]] FiniteTimeAction* reverse() const override;

protected:
    FiniteTimeAction() = default;
    float _duration = 0;
};

}  // namespace lace
