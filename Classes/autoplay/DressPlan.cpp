/*
 * Dresses a figure for the autoplay: a garment from the rail, next, an item from each accessory
 * category, next again. The functions read the current dress screen whenever they are asked and
 * return nothing while it is not ready. hasRail() parts the two halves: garment() needs the rail,
 * category() needs it gone.
 */
#include "autoplay/DressPlan.h"

#include "Autoplay.h"
#include "BaseDressLayer.h"
#include "GameData.h"
#include "autoplay/Targets.h"
#include "widgets/AlphaButton.h"

namespace autoplay {

namespace {

constexpr int kCategories = 4;

std::optional<lace::Vec2> garment() {
    auto* dress = current<BaseDressLayer>();
    if (!dress || !dress->hasRail()) return std::nullopt;
    // Front garments are asked first: the bride's right neighbours, the groom's left.
    const bool bride = GameData::isBride();
    const std::vector<Button*> all = dress->getGarments();
    // Garments can cover each other, so a press point is sought with those in front taken into
    // account. Of four, garment 1 has 2 and 3 in front for the bride, but 0 for the groom. The
    // cast requires the screen's garments to be AlphaButtons.
    for (int i : {1, 2, 0, 3}) {
        if (i >= static_cast<int>(all.size())) continue;
        std::vector<AlphaButton*> front;
        for (int j = 0; j < static_cast<int>(all.size()); ++j)
            if (bride ? j > i : j < i) front.push_back(static_cast<AlphaButton*>(all[j]));
        if (auto p = Autoplay::pressPoint(all[i], front)) return p;
    }
    return std::nullopt;
}

std::optional<lace::Vec2> next() {
    auto* dress = current<BaseDressLayer>();
    return dress ? Autoplay::pressPoint(dress->getNextButton()) : std::nullopt;
}

std::optional<lace::Vec2> category(int i) {
    auto* dress = current<BaseDressLayer>();
    if (!dress || dress->hasRail() || dress->isCategoryBarSliding()) return std::nullopt;
    const std::vector<Button*> bar = dress->getCategoryButtons();
    if (i >= static_cast<int>(bar.size())) return std::nullopt;
    return Autoplay::pressPoint(bar[i]);
}

// Gives nothing until the tap on its category, which dressUp() puts right before it, has taken
// effect. Items without a press point are passed over.
std::optional<lace::Vec2> item(int category) {
    auto* dress = current<BaseDressLayer>();
    if (!dress || dress->getSelectedCategory() != category) return std::nullopt;
    // The top items first (the list holds them bottom to top).
    const std::vector<Button*> items = dress->getItemButtons();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (auto p = Autoplay::pressPoint(*it)) return p;
    return std::nullopt;
}

}  // namespace

void dressUp(Plan& plan, const std::string& who) {
    plan.waitFor("the rail for " + who, [] {
        auto* dress = current<BaseDressLayer>();
        return dress && dress->hasRail() && inputOn() && !dress->isRailSliding();
    });
    plan.tap("a garment for " + who, garment);
    plan.tap("next to the accessories of " + who, next);
    for (int c = 0; c < kCategories; ++c) {
        plan.tap("accessory category " + std::to_string(c) + " of " + who,
                 [c] { return category(c); });
        plan.tap("an item of category " + std::to_string(c) + " of " + who,
                 [c] { return item(c); });
    }
    plan.tap("next to the map for " + who, next);
}

}  // namespace autoplay
