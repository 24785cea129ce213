// The one scene of a wedding: it holds the host layer, which holds every step.
#pragma once

#include "framework/OporationLayer.h"

class GameScene : public lace::Scene {
public:
    static GameScene* create();
    ~GameScene() override;

    void setOper(OporationLayer* layer);
    OporationLayer* getCurentLayer() const { return _currentLayer; }

protected:
    GameScene() = default;

    OporationLayer* _currentLayer = nullptr;
};
