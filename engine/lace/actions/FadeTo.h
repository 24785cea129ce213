// Changes the target's opacity to a value; the last step sets exactly that value.
#pragma once

#include <cstdint>

#include "lace/actions/ActionInterval.h"

namespace lace {

class FadeTo : public ActionInterval {
public:
    [[nodiscard]] static FadeTo* create(float duration, uint8_t opacity);
    [[nodiscard]] bool initWithDuration(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    [[nodiscard]] FadeTo* reverse() const override;  // not defined: null
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;
    uint8_t _from = 255, _to = 255;
};

}  // namespace lace
