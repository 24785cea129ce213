/*
 * Queues a wait for a PlaceholderStep at the given stage; passPlaceholder adds the tap on the
 * host's next button after that wait.
 */
#include "autoplay/PlaceholderPlan.h"

#include "autoplay/Targets.h"

namespace autoplay {

void waitForPlaceholder(Plan& plan, const std::string& name, PlaceholderStep::Stage stage) {
    plan.waitFor(name, [stage] {
        auto* step = current<PlaceholderStep>();
        return step && step->getStage() == stage;
    });
}

void passPlaceholder(Plan& plan, const std::string& name, PlaceholderStep::Stage stage,
                     const std::string& next) {
    waitForPlaceholder(plan, name, stage);
    plan.tap(next, hostNext);
}

}  // namespace autoplay
