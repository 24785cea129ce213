/*
 * Routes scene changes and step requests to whatever the director is running at that moment. No
 * scene or layer is stored here: isOperateLayer casts the running scene to GameScene on each call,
 * and endStep and the background setters do nothing when it yields null.
 */
#include "GameControl.h"

#include "framework/GameScene.h"

void GameControl::changeScene(lace::Scene* scene) {
    lace::Director* director = lace::Director::getInstance();
    if (!scene || scene == director->getRunningScene()) return;
    // The director holds the running scene; a hold of our own would outlive the
    // director's teardown at exit and keep the scene's textures alive.
    if (!director->getRunningScene()) {
        // Nothing is running yet, so there is no scene to replace.
        director->runWithScene(scene);
    } else {
        director->replaceScene(scene);
    }
}

lace::Scene* GameControl::getCurentScene() const {
    return lace::Director::getInstance()->getRunningScene();
}

OporationLayer* GameControl::isOperateLayer() const {
    auto* game = dynamic_cast<GameScene*>(lace::Director::getInstance()->getRunningScene());
    if (!game) return nullptr;
    return game->getCurentLayer();
}

void GameControl::endStep(BaseStepLayer* next) {
    if (OporationLayer* host = isOperateLayer()) host->setNextStep(next);
}

void GameControl::setOperateBg(const char* path) {
    if (OporationLayer* host = isOperateLayer()) host->setBgPath(path);
}

void GameControl::setOperateBg(lace::Texture2D* texture) {
    if (OporationLayer* host = isOperateLayer()) host->setBgTex(texture);
}

void GameControl::bakcToHomeLayer(lace::Scene* scene) {
    OporationLayer* host = isOperateLayer();
    // The current step is told of its end before the scene changes, while its host can still be
    // found through the running scene.
    if (host && host->getCurentStep()) host->getCurentStep()->onDestroy();
    changeScene(scene);
}
