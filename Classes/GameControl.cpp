#include "GameControl.h"

#include "framework/GameScene.h"

void GameControl::changeScene(lace::Scene* scene) {
    if (!scene || scene == _currentScene) return;
    scene->retain();
    lace::Director* director = lace::Director::getInstance();
    // The director decides "first scene": after a reset (tests) nothing runs any more.
    if (!director->getRunningScene()) {
        director->runWithScene(scene);
    } else {
        director->replaceScene(scene);
    }
    LACE_SAFE_RELEASE(_currentScene);
    _currentScene = scene;
}

OporationLayer* GameControl::isOperateLayer() const {
    auto* game = dynamic_cast<GameScene*>(lace::Director::getInstance()->getRunningScene());
    if (!game || game != _currentScene) return nullptr;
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
    if (host && host->getCurentStep()) host->getCurentStep()->onDestroy();
    changeScene(scene);
}
