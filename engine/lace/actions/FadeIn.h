// Fades the target to full opacity.
#pragma once

#include "lace/actions/FadeTo.h"

namespace lace {

class FadeIn : public FadeTo {
public:
    [[nodiscard]] static FadeIn* create(float duration);
    FadeIn* clone() const override;
    [[nodiscard]] FadeTo* reverse() const override;  // a FadeOut

protected:
    FadeIn() = default;
};

}  // namespace lace
