#include "GameControl.h"

#include "GameData.h"
#include "MainMenuLayer.h"
#include "framework/Dialog.h"
#include "framework/GameScene.h"
#include "framework/WeddingStepHost.h"

namespace {

// Let go at the end of the frame, after the scene it was made with replaced (the pool lets go
// in order): the pictures only the old scene used leave the texture cache, as a step's do.
class SceneSweep : public lace::Ref {
public:
    ~SceneSweep() override { lace::TextureCache::getInstance()->removeUnusedTextures(); }
};

}  // namespace

void GameControl::changeScene(lace::Scene* scene) {
    lace::Director* director = lace::Director::getInstance();
    if (!scene) {
        lace::log("GameControl: no scene to show; the current one stays");
        return;
    }
    if (scene == director->getRunningScene()) return;
    // The director holds the running scene; a hold of our own would outlive the
    // director's teardown at exit and keep the scene's textures alive.
    if (!director->getRunningScene()) {
        director->runWithScene(scene);
    } else {
        director->replaceScene(scene);
        (new SceneSweep())->autorelease();
    }
}

lace::Scene* GameControl::getCurrentScene() const {
    return lace::Director::getInstance()->getRunningScene();
}

StepHost* GameControl::getStepHost() const {
    auto* game = dynamic_cast<GameScene*>(lace::Director::getInstance()->getRunningScene());
    if (!game) return nullptr;
    return game->getCurrentLayer();
}

void GameControl::goTo(StepId id, When when) {
    if (StepHost* host = getStepHost()) host->goTo(id, when);
}

void GameControl::markDone() {
    if (StepHost* host = getStepHost()) host->markDone();
}

Dialog* GameControl::showDialog(const std::string& text, int tag, DialogClick* listener,
                                bool question) {
    StepHost* host = getStepHost();
    if (!host) return nullptr;
    Dialog* dialog = Dialog::create(text, question ? "btn_yes@2x.png" : "ui02_btn_ok.png",
                                    question ? "btn_no@2x.png" : "");
    if (!dialog) return nullptr;
    if (tag >= 0) dialog->setTag(tag);
    if (listener) dialog->setDialogClick(listener);
    host->addChild(dialog);
    return dialog;
}

void GameControl::showMainMenu() {
    changeScene(MainMenuLayer::scene());
}

void GameControl::startWedding() {
    GameScene* game = GameScene::create();
    StepHost* host = WeddingStepHost::create();
    if (!game || !host) {
        lace::log("GameControl: the wedding cannot begin; the menu stays");
        return;
    }
    game->setOper(host);
    changeScene(game);
}

void GameControl::leaveWedding() {
    GameData::clearData();
    showMainMenu();
}
