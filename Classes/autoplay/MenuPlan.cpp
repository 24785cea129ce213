/*
 * Queues one tap on the start button, searching the running scene for the menu each time the
 * target is asked.
 */
#include "autoplay/MenuPlan.h"

#include "Autoplay.h"
#include "MaiLayer.h"
#include "autoplay/Targets.h"

namespace autoplay {

void startFromMenu(Plan& plan) {
    plan.tap("start", []() -> std::optional<lace::Vec2> {
        auto* menu = onScreen<MaiLayer>();
        return menu ? Autoplay::pressPoint(menu->getButton(MaiLayer::kStart)) : std::nullopt;
    });
}

}  // namespace autoplay
