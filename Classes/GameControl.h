// Swaps whole scenes without a transition (the loading scene, the main menu, the
// game scene); the director holds the running scene, this keeps no hold of its own.
// Steps reach their host layer through it.
#pragma once

#include <utility>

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
    // True the first time it is asked in a run (the first main menu), false ever after.
    bool takeFirstMenu() { return std::exchange(_firstMenu, false); }

protected:
    friend class Singleton<GameControl>;
    GameControl() = default;

    bool _firstMenu = true;
};
