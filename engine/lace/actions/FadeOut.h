// Fades the target to transparent.
#pragma once

#include "lace/actions/FadeTo.h"

namespace lace {

class FadeOut : public FadeTo {
public:
    [[nodiscard]] static FadeOut* create(float duration);
    FadeOut* clone() const override;
    [[nodiscard]] FadeTo* reverse() const override;  // a FadeIn

protected:
    FadeOut() = default;
};

}  // namespace lace
