// Makes the target visible.
#pragma once

#include "lace/actions/ActionInstant.h"

namespace lace {

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;  // Hide
    void update(float t) override;

protected:
    Show() = default;
};

}  // namespace lace
