// Stands in for a stage whose screen is not in the game yet: on becoming current it
// sets what that screen sets (the game step, the stored key) and offers the way back
// to a new map through the next button. (The ceremony has its screen now; its stage
// stays for screens that still name it.)
#pragma once

#include "framework/BaseStepLayer.h"

class PlaceholderStep : public BaseStepLayer {
public:
    enum Stage { WomanMakeUp, ManMakeUp, Cake, Card, Share };

    static PlaceholderStep* create(Stage stage);
    bool init() override;
    void onResume() override;

    Stage getStage() const { return _stage; }

protected:
    explicit PlaceholderStep(Stage stage) : _stage(stage) {}

    Stage _stage;
};
