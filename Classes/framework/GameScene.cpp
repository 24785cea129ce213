/*
 * Keeps one host layer at a time as a child of the scene and holds its own reference to it,
 * released on replacement and again in the destructor.
 */
#include "framework/GameScene.h"

#include "framework/Create.h"

GameScene* GameScene::create() {
    return initAndAutorelease(new GameScene(), &GameScene::init);
}

GameScene::~GameScene() {
    lace::log("delete gameScene");
    LACE_SAFE_RELEASE(_currentLayer);
}

void GameScene::setOper(StepHost* layer) {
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
