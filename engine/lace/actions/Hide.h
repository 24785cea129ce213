// Makes the target invisible.
#pragma once

#include "lace/actions/ActionInstant.h"

namespace lace {

class Hide : public ActionInstant {
public:
    [[nodiscard]] static Hide* create();
    Hide* clone() const override;
    [[nodiscard]] ActionInstant* reverse() const override;  // Show
    void update(float t) override;

protected:
    Hide() = default;
};

}  // namespace lace
