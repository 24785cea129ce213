#include "GameControl.h"

#include "framework/GameScene.h"

void GameControl::changeScene(lace::Scene* scene) {
    lace::Director* director = lace::Director::getInstance();
    if (!scene || scene == director->getRunningScene()) return;
    // The director holds the running scene; a hold of our own would outlive the
    // director's teardown at exit and keep the scene's textures alive.
    if (!director->getRunningScene()) {
        director->runWithScene(scene);
    } else {
        director->replaceScene(scene);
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

void GameControl::endStep(Step* next) {
    if (StepHost* host = getStepHost()) host->setNextStep(next);
}

void GameControl::setHostBackground(const char* path) {
    if (StepHost* host = getStepHost()) host->setBgPath(path);
}

void GameControl::setHostBackground(lace::Texture2D* texture) {
    if (StepHost* host = getStepHost()) host->setBgTex(texture);
}

void GameControl::bakcToHomeLayer(lace::Scene* scene) {
    StepHost* host = getStepHost();
    if (host && host->getCurrentStep()) host->getCurrentStep()->onDestroy();
    changeScene(scene);
}
