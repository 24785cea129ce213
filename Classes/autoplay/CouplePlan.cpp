/*
 * Adds a tap on a figure's button to a plan; the popup is looked up whenever the target is asked,
 * and without a map or an open popup there is no point to press.
 */
#include "autoplay/CouplePlan.h"

#include "Autoplay.h"
#include "CouplePicker.h"
#include "MapLayer.h"
#include "autoplay/Targets.h"

namespace autoplay {

void pickFigure(Plan& plan, const std::string& name, Figure figure) {
    plan.tap(name, [figure]() -> std::optional<lace::Vec2> {
        auto* map = current<MapLayer>();
        CouplePicker* popup = map ? map->getCouplePopup() : nullptr;
        if (!popup) return std::nullopt;
        return Autoplay::pressPoint(popup->getFigureButton(figure));
    });
}

}  // namespace autoplay
