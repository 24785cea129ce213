#include "framework/GameScene.h"

GameScene* GameScene::create() {
    auto* scene = new GameScene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

GameScene::~GameScene() {
    lace::log("delete gameScene");
    LACE_SAFE_RELEASE(_currentLayer);
}

void GameScene::setOper(OporationLayer* layer) {
    if (layer == _currentLayer) return;
    if (_currentLayer) {
        removeChild(_currentLayer, true);
        _currentLayer->release();
    }
    _currentLayer = layer;
    if (_currentLayer) {
        _currentLayer->retain();
        addChild(_currentLayer);
    }
}
