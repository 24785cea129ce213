// Scales the target to a scale; the last step sets exactly the end scale.
#pragma once

#include "lace/actions/ActionInterval.h"

namespace lace {

class ScaleTo : public ActionInterval {
public:
    [[nodiscard]] static ScaleTo* create(float duration, float scale);
    [[nodiscard]] static ScaleTo* create(float duration, float scaleX, float scaleY);
    [[nodiscard]] bool initWithDuration(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    [[nodiscard]] ScaleTo* reverse() const override;  // not defined: null
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;
    float _startX = 1, _startY = 1, _endX = 1, _endY = 1;
};

}  // namespace lace
