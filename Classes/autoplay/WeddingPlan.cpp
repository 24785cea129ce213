#include "autoplay/WeddingPlan.h"

#include "autoplay/CouplePlan.h"
#include "autoplay/DecorationPlan.h"
#include "autoplay/DressPlan.h"
#include "autoplay/GroomPlan.h"
#include "autoplay/MapPlan.h"
#include "autoplay/MenuPlan.h"
#include "autoplay/PlaceholderPlan.h"
#include "autoplay/WomanMakeUpPlan.h"

namespace autoplay {

namespace {

int picturesWritten() {
    auto* files = lace::FileUtils::getInstance();
    const std::string dir = files->getWritablePath();
    bool ok = true;
    for (const char* f : {"womanCache.png", "manCache.png", "cakeCache.png", "cardCache.png"}) {
        if (!files->isFileExist(dir + f)) {
            lace::log("Autoplay: %s is missing", f);
            ok = false;
        }
    }
    return ok ? 0 : 1;
}

}  // namespace

Plan weddingPlan() {
    using Stage = PlaceholderStep::Stage;
    Plan plan;
    startFromMenu(plan);
    pickFigure(plan, "the first bride", kFirstBride);
    visitHouse(plan, "the makeup house", ChooseStep::kMakeup);
    makeUpBride(plan);
    visitHouse(plan, "the dress house", ChooseStep::kDress);
    dressUp(plan, "the bride");
    visitHouse(plan, "the cake house", ChooseStep::kCake);
    decorateCake(plan);
    visitHouse(plan, "the card house", ChooseStep::kCard);
    decorateCard(plan);
    visitHouse(plan, "the church", ChooseStep::kChurch);
    answerYes(plan, "yes, prepare the groom");
    pickFigure(plan, "the first groom", kFirstGroom);
    answerYes(plan, "yes, decorate the bridegroom");
    shaveGroom(plan, "next after grooming");
    visitHouse(plan, "the dress house again", ChooseStep::kDress);
    dressUp(plan, "the groom");
    waitForPlaceholder(plan, "the march into the church", Stage::Share);
    plan.finish("the pictures of the couple, the cake and the card", picturesWritten);
    return plan;
}

}  // namespace autoplay
