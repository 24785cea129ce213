// Calls a function once.
#pragma once

#include <functional>

#include "lace/actions/ActionInstant.h"

namespace lace {

// The callable is held by value in a std::function, so whatever a lambda captures by pointer or
// reference must outlive this action.
class CallFunc : public ActionInstant {
public:
    [[nodiscard]] static CallFunc* create(std::function<void()> func);
    CallFunc* clone() const override;
    [[nodiscard]] CallFunc* reverse() const override;
    void update(float t) override;

protected:
    CallFunc() = default;
    std::function<void()> _func;
};

}  // namespace lace
