/*
 * Adds a tap whose target finds the map, its popup and the figure's button when called, and gives
 * no point while either map or popup is missing.
 */
#include "autoplay/CouplePlan.h"

#include "Autoplay.h"
#include "ChoosePepoe.h"
#include "ChooseStep.h"
#include "autoplay/Targets.h"

namespace autoplay {

void pickFigure(Plan& plan, const std::string& name, Figure figure) {
    plan.tap(name, [figure]() -> std::optional<lace::Vec2> {
        auto* map = current<ChooseStep>();
        ChoosePepoe* popup = map ? map->getCouplePopup() : nullptr;
        if (!popup) return std::nullopt;
        return Autoplay::pressPoint(popup->getFigureButton(figure));
    });
}

}  // namespace autoplay
