/*
 * Adds taps to a plan; the house is looked up while its step plays, so an open popup or a house
 * not yet pressable merely delays the tap.
 */
#include "autoplay/MapPlan.h"

#include "Autoplay.h"
#include "autoplay/Targets.h"

namespace autoplay {

void visitHouse(Plan& plan, const std::string& name, MapLayer::HouseTag house) {
    plan.tap(name, [house]() -> std::optional<lace::Vec2> {
        auto* map = current<MapLayer>();
        if (!map || map->getCouplePopup()) return std::nullopt;
        return Autoplay::pressPoint(map->getHouse(house));
    });
}

void answerYes(Plan& plan, const std::string& name) {
    plan.tap(name, dialogYes);
}

}  // namespace autoplay
