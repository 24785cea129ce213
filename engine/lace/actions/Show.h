// Makes the target visible.
#pragma once

#include "lace/actions/ActionInstant.h"

namespace lace {

class Show : public ActionInstant {
public:
    [[nodiscard]] static Show* create();
    Show* clone() const override;
    [[nodiscard]] ActionInstant* reverse() const override;  // Hide
    void update(float t) override;

protected:
    Show() = default;
};

}  // namespace lace
