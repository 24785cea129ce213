#include "autoplay/WeddingPlan.h"

#include <algorithm>

#include "Favorites.h"
#include "codebase/core/platform/systemfunction/SystemBridge.h"
#include "FileUtility.h"
#include "CeremonyLayer.h"
#include "autoplay/CouplePlan.h"
#include "autoplay/DecorationPlan.h"
#include "autoplay/DressPlan.h"
#include "autoplay/GroomPlan.h"
#include "autoplay/MapPlan.h"
#include "autoplay/MenuPlan.h"
#include "autoplay/SharePlan.h"
#include "autoplay/Targets.h"
#include "autoplay/WomanMakeUpPlan.h"

namespace autoplay {

namespace {

// What this run saved since the plan began: the storage may hold an earlier run's pictures,
// or a second run's on the same storage, which prove nothing of this one.
struct Saved {
    size_t favorites = 0;
    size_t albumCopies = 0;
};

Saved savedSoFar() {
    return {Favorites::getInstance().getSavedPictures().size(), SystemBridge::getAlbumCopies().size()};
}

bool isRegular(const std::string& path) {
    return FileUtility::isFile(path.c_str());
}

// On the ceremony, with the pictures of the couple, the cake and the card and every cached
// picture of the ceremony still in place, two favorites this run saved (the booth's photo and
// the scene), each listed with its thumbnail, and one album copy it wrote.
int endsAtTheCeremony(const std::set<std::string>& atCeremony, const Saved& before) {
    bool ok = true;
    auto fail = [&](const std::string& what) {
        lace::log("Autoplay: %s", what.c_str());
        ok = false;
    };
    if (!current<CeremonyLayer>()) fail("not on the ceremony screen");
    const std::set<std::string> now = cachedPictures();
    for (const char* f : {"womanCache.png", "manCache.png", "cakeCache.png", "cardCache.png"})
        if (!now.count(f)) fail(std::string(f) + " is missing");
    for (const auto& f : atCeremony)
        if (!now.count(f)) fail(f + " has gone since the ceremony began");
    std::vector<std::string> pictures, thumbnails;
    Favorites::getInstance().obtainFavoritePaths(pictures, thumbnails, "Orvanta");
    const auto& saved = Favorites::getInstance().getSavedPictures();
    const size_t favorites = saved.size() - before.favorites;
    if (favorites != 2) fail(std::to_string(favorites) + " favorites saved, not 2");
    for (size_t i = before.favorites; i < saved.size(); ++i)
        if (std::find(pictures.begin(), pictures.end(), saved[i]) == pictures.end())
            fail("the favorite " + saved[i] + " is not listed");
    const auto& copies = SystemBridge::getAlbumCopies();
    if (copies.size() - before.albumCopies != 1) fail("not one album copy saved");
    for (size_t i = before.albumCopies; i < copies.size(); ++i)
        if (!isRegular(copies[i])) fail("the album copy " + copies[i] + " is gone");
    return ok ? 0 : 1;
}

}  // namespace

Plan weddingPlan() {
    Plan plan;
    startFromMenu(plan);
    pickFigure(plan, "the first bride", kFirstBride);
    visitHouse(plan, "the makeup house", MapLayer::kMakeup);
    makeUpBride(plan);
    visitHouse(plan, "the dress house", MapLayer::kDress);
    dressUp(plan, "the bride");
    visitHouse(plan, "the cake house", MapLayer::kCake);
    decorateCake(plan);
    visitHouse(plan, "the card house", MapLayer::kCard);
    decorateCard(plan);
    visitHouse(plan, "the church", MapLayer::kChurch);
    answerYes(plan, "yes, prepare the groom");
    pickFigure(plan, "the first groom", kFirstGroom);
    answerYes(plan, "yes, decorate the bridegroom");
    shaveGroom(plan, "next after grooming");
    visitHouse(plan, "the dress house again", MapLayer::kDress);
    dressUp(plan, "the groom");
    auto atCeremony = std::make_shared<std::set<std::string>>();
    waitForCeremony(plan, "the march into the church", atCeremony);
    photoBooth(plan);
    saveCeremony(plan);
    const Saved before = savedSoFar();
    plan.finish("the ceremony with its pictures kept",
                [atCeremony, before] { return endsAtTheCeremony(*atCeremony, before); });
    return plan;
}

}  // namespace autoplay
