// Calls a function once with the target node.
#pragma once

#include <functional>

#include "lace/actions/ActionInstant.h"

namespace lace {

class CallFuncN : public ActionInstant {
public:
    [[nodiscard]] static CallFuncN* create(std::function<void(Node*)> func);
    CallFuncN* clone() const override;
    [[nodiscard]] CallFuncN* reverse() const override;
    void update(float t) override;

protected:
    CallFuncN() = default;
    std::function<void(Node*)> _func;
};

}  // namespace lace
