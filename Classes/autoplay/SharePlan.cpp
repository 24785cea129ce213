/*
 * Queues the steps that take a photo, keep it and save the ceremony scene. The button helpers run
 * inside the queued lambdas, so each looks up the current screen anew and yields nothing while
 * another screen is current. photoBooth starts on the ceremony and ends by waiting for it again,
 * so saveCeremony can follow directly.
 */
#include "autoplay/SharePlan.h"

#include "Autoplay.h"
#include "PhotoBoothLayer.h"
#include "CeremonyLayer.h"
#include "autoplay/Targets.h"

namespace autoplay {

namespace {

std::optional<lace::Vec2> ceremonyButton(CeremonyLayer::Tag tag) {
    auto* share = current<CeremonyLayer>();
    return share ? Autoplay::pressPoint(share->getButton(tag)) : std::nullopt;
}

std::optional<lace::Vec2> menuEntry(CeremonyLayer::MenuIndex index) {
    auto* share = current<CeremonyLayer>();
    return share ? Autoplay::pressPoint(share->getMenuButton(index)) : std::nullopt;
}

std::optional<lace::Vec2> boothButton(PhotoBoothLayer::Tag tag) {
    auto* booth = current<PhotoBoothLayer>();
    return booth ? Autoplay::pressPoint(booth->getButton(tag)) : std::nullopt;
}

// A question answered yes, then the ok of the answer's box.
void yesThenOk(Plan& plan, const std::string& what) {
    plan.tap("yes, " + what, dialogYes);
    // The ok is found by the same lookup as the yes, so the answer's box has to be a Dialog too.
    plan.tap("ok after " + what, dialogYes);
}

}  // namespace

std::set<std::string> cachedPictures() {
    std::set<std::string> present;
    auto* files = lace::FileUtils::getInstance();
    // Just these five names are checked; other files in the folder stay out of the set.
    for (const char* f :
         {"womanCache.png", "manCache.png", "womanFaceCache.png", "cakeCache.png", "cardCache.png"})
        if (files->isFileExist(files->getWritablePath() + f)) present.insert(f);
    return present;
}

void waitForCeremony(Plan& plan, const std::string& name,
                     std::shared_ptr<std::set<std::string>> cached) {
    plan.waitFor(name, [cached] {
        if (!current<CeremonyLayer>()) return false;
        // Filled while the step plays, not while the plan is built; the shared set carries the
        // snapshot to a later step.
        if (cached) *cached = cachedPictures();
        return true;
    });
}

void photoBooth(Plan& plan) {
    plan.tap("the camera button", [] { return ceremonyButton(CeremonyLayer::kCamera); });
    plan.tap("the shutter", [] { return boothButton(PhotoBoothLayer::kShutter); });
    plan.waitFor("the photo in the booth", [] {
        auto* booth = current<PhotoBoothLayer>();
        // The wait needs both the photo and a favorites button that can be pressed.
        return booth && booth->getPhoto() && boothButton(PhotoBoothLayer::kFavorite).has_value();
    });
    plan.tap("the booth's favorites button", [] { return boothButton(PhotoBoothLayer::kFavorite); });
    yesThenOk(plan, "keep the photo");
    plan.tap("back to the ceremony", [] { return boothButton(PhotoBoothLayer::kBack); });
    // No set is passed, so a snapshot taken at the first arrival is left as it was.
    waitForCeremony(plan, "the ceremony again");
}

void saveCeremony(Plan& plan) {
    plan.tap("the menu's favorites entry", [] { return menuEntry(CeremonyLayer::kMenuFavorite); });
    yesThenOk(plan, "keep the ceremony");
    plan.tap("the menu's album entry", [] { return menuEntry(CeremonyLayer::kMenuAlbum); });
    yesThenOk(plan, "copy the ceremony to the album");
}

}  // namespace autoplay
