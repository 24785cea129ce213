// Owns the running scene and swaps whole scenes without a transition (the
// loading scene, the main menu, the game scene); steps reach their host layer
// through it.
#pragma once

#include "framework/Singleton.h"
#include "lace/lace.h"

class Step;
class StepHost;

class GameControl : public Singleton<GameControl> {
public:
    void changeScene(lace::Scene* scene);
    // The scene running now.
    lace::Scene* getCurrentScene() const;
    // The game scene's host layer, or null outside a game.
    StepHost* getStepHost() const;
    void endStep(Step* next);
    void setHostBackground(const char* path);
    void setHostBackground(lace::Texture2D* texture);
    void bakcToHomeLayer(lace::Scene* scene);

protected:
    friend class Singleton<GameControl>;
    GameControl() = default;
};
