// The one scene of a wedding: it holds the host layer, which holds every step.
#pragma once

#include "framework/StepHost.h"

class GameScene : public lace::Scene {
public:
    [[nodiscard]] static GameScene* create();
    ~GameScene() override;

    void setOper(StepHost* layer);
    StepHost* getCurrentLayer() const { return _currentLayer; }

protected:
    GameScene() = default;

    StepHost* _currentLayer = nullptr;
};
