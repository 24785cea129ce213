// Runs actions together; it lasts as long as the longest. Each part is finished
// (its update(1)) exactly once, when its own time is up.
#pragma once

#include <cstddef>
#include <vector>

#include "lace/actions/ActionInterval.h"
#include "lace/base/Ref.h"

namespace lace {

class Spawn : public ActionInterval {
public:
    template <typename... Actions>
    [[nodiscard]] static Spawn* create(Actions... actions) {
        std::vector<FiniteTimeAction*> list;
        (addTo(list, actions), ...);
        return createWithVector(list);
    }
    [[nodiscard]] static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    [[nodiscard]] bool initWithVector(const std::vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    [[nodiscard]] Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Spawn() = default;
    static void addTo(std::vector<FiniteTimeAction*>& list, FiniteTimeAction* a) {
        if (a) list.push_back(a);
    }
    static void addTo(std::vector<FiniteTimeAction*>&, std::nullptr_t) {}

    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<bool> _finished;
};

}  // namespace lace
