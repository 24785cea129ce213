// Puts the target at a position.
#pragma once

#include "lace/actions/ActionInstant.h"
#include "lace/base/Geometry.h"

namespace lace {

class Place : public ActionInstant {
public:
    [[nodiscard]] static Place* create(const Vec2& position);
    Place* clone() const override;
    void update(float t) override;

protected:
    Place() = default;
    Vec2 _position;
};

}  // namespace lace
