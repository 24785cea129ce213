// Runs actions one after another.
//
// Each part is started, finished (its update(1), exactly once) and stopped
// before the next one starts, however many parts one frame's dt covers; a
// sequence of total duration 0 runs all its parts, in order, in its first step.
// Create with any number of actions; null arguments (and a trailing nullptr
// terminator) are skipped.
#pragma once

#include <cstddef>
#include <vector>

#include "lace/actions/ActionInterval.h"
#include "lace/base/Ref.h"

namespace lace {

class Sequence : public ActionInterval {
public:
    template <typename... Actions>
    [[nodiscard]] static Sequence* create(Actions... actions) {
        std::vector<FiniteTimeAction*> list;
        (addTo(list, actions), ...);
        return createWithVector(list);
    }
    [[nodiscard]] static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    [[nodiscard]] bool initWithVector(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    [[nodiscard]] Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    size_t size() const { return _actions.size(); }

protected:
    Sequence() = default;
    static void addTo(std::vector<FiniteTimeAction*>& list, FiniteTimeAction* a) {
        if (a) list.push_back(a);
    }
    static void addTo(std::vector<FiniteTimeAction*>&, std::nullptr_t) {}

    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<double> _starts;  // start time of each part
    int _current = -1;            // the part started and not yet finished, or the last finished
    bool _currentRunning = false;
};

}  // namespace lace
