// The first scene: one picture for a second, then the main menu.
#pragma once

#include "lace/lace.h"

class LoadingLayer : public lace::Layer {
public:
    static lace::Scene* scene();
    static LoadingLayer* create();
    bool init() override;
    void goToManiLayer(float dt);

protected:
    LoadingLayer() = default;
};
