// Removes the target from its parent (with cleanup unless told otherwise).
#pragma once

#include "lace/actions/ActionInstant.h"

namespace lace {

class RemoveSelf : public ActionInstant {
public:
    [[nodiscard]] static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    void update(float t) override;

protected:
    RemoveSelf() = default;
    bool _cleanup = true;
};

}  // namespace lace
