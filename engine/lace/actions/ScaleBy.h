// Multiplies the target's scale by a factor.
#pragma once

#include "lace/actions/ScaleTo.h"

namespace lace {

class ScaleBy : public ScaleTo {
public:
    [[nodiscard]] static ScaleBy* create(float duration, float factor);
    [[nodiscard]] static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    [[nodiscard]] ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    ScaleBy() = default;
    // Factors multiply, so 1 leaves an axis as it is and 2 is undone by 0.5; a factor of 0 has no
    // inverse.
    float _factorX = 1, _factorY = 1;
};

}  // namespace lace
