#include "autoplay/WeddingPlan.h"

#include "Favorites.h"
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

size_t filesIn(const std::string& dir, const char* extension) {
    std::vector<std::string> found;
    Favorites::getInstance().getFilesPathByDir(dir, found);
    size_t n = 0;
    for (const auto& f : found)
        n += f.size() > 4 && f.compare(f.size() - 4, 4, extension) == 0;
    return n;
}

// On the ceremony, with the pictures of the couple, the cake and the card and every cached
// picture of the ceremony still in place, two favorites (the booth's photo and the scene) and one
// album copy.
int endsAtTheCeremony(const std::set<std::string>& atCeremony) {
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
    if (pictures.size() != 2) fail(std::to_string(pictures.size()) + " favorites, not 2");
    const std::string storage = FileUtility::getStoragePath();
    if (filesIn(storage + "/Orvanta", ".jpg") != 1) fail("not one album copy");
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
    plan.finish("the ceremony with its pictures kept",
                [atCeremony] { return endsAtTheCeremony(*atCeremony); });
    return plan;
}

}  // namespace autoplay
