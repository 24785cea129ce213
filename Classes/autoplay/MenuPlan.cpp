/*
 * Queues the tap that starts a game, searching the running scene for the menu because it is not a
 * host step.
 */
#include "autoplay/MenuPlan.h"

#include "Autoplay.h"
#include "MainMenuLayer.h"
#include "autoplay/Targets.h"

namespace autoplay {

void startFromMenu(Plan& plan) {
    plan.tap("start", []() -> std::optional<lace::Vec2> {
        auto* menu = onScreen<MainMenuLayer>();
        return menu ? Autoplay::pressPoint(menu->getButton(MainMenuLayer::kStart)) : std::nullopt;
    });
}

}  // namespace autoplay
