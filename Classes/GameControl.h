// Owns the running scene and swaps whole scenes without a transition (the
// loading scene, the main menu, the game scene); steps reach their host layer
// through it.
#pragma once

#include "framework/SingleTon.h"
#include "lace/lace.h"

class BaseStepLayer;
class OporationLayer;

class GameControl : public SingleTon<GameControl> {
public:
    void changeScene(lace::Scene* scene);
    // The scene running now.
    lace::Scene* getCurentScene() const;
    // The game scene's host layer, or null outside a game.
    OporationLayer* isOperateLayer() const;
    void endStep(BaseStepLayer* next);
    void setOperateBg(const char* path);
    void setOperateBg(lace::Texture2D* texture);
    void bakcToHomeLayer(lace::Scene* scene);

protected:
    friend class SingleTon<GameControl>;
    GameControl() = default;
};
