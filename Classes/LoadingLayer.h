// The first scene: one picture for a second, then the main menu.
#pragma once

#include "lace/lace.h"

class LoadingLayer : public lace::Layer {
public:
    [[nodiscard]] static lace::Scene* scene();
    [[nodiscard]] static LoadingLayer* create();
    [[nodiscard]] bool init() override;
    void goToManiLayer(float dt);

protected:
    LoadingLayer() = default;
};
