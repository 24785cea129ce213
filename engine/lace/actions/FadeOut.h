// Fades the target to transparent.
#pragma once

#include "lace/actions/FadeTo.h"

namespace lace {

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;  // a FadeIn

protected:
    FadeOut() = default;
};

}  // namespace lace
