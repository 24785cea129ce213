/*
 * Completes a stage without any play: onResume stores the stage's game step and key, then hands
 * the host a new map as the next step.
 */
#include "PlaceholderStep.h"

#include "ChooseStep.h"
#include "GameControl.h"
#include "GameData.h"
#include "framework/Create.h"

namespace {

struct StageInfo {
    const char* name;
    int gameStep;     // -1: left alone
    const char* key;  // set to true
};

// Indexed by Stage, so the rows have to keep the enum's order: Share is 4 and picks the ceremony.
const StageInfo kStages[] = {
    {"makeup", 1, "dress_key"}, {"grooming", 1, "dress_key"}, {"cake", 4, "card_key"},
    {"card", 2, "church_key"},  {"ceremony", 6, "share_key"},
};

}  // namespace

PlaceholderStep* PlaceholderStep::create(Stage stage) {
    return initAndAutorelease(new PlaceholderStep(stage), &PlaceholderStep::init);
}

bool PlaceholderStep::init() {
    if (!BaseStepLayer::init()) return false;
    const StageInfo& info = kStages[_stage];
    setName(std::string("placeholder ") + info.name);
    // The ceremony's step is stored at creation; the other stages wait for onResume.
    if (_stage == Share) GameData::set_game_step(info.gameStep);
    return true;
}

void PlaceholderStep::onResume() {
    const StageInfo& info = kStages[_stage];
    lace::log("PlaceholderStep: the %s screen is not built yet", info.name);
    if (_stage != Share) GameData::set_game_step(info.gameStep);
    GameData::set_game_data(info.key, true);
    GameControl::getInstance().endStep(ChooseStep::create());
}
