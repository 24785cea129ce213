// The first step of a game until the wedding map exists: an empty step on the
// shared background, so the game scene, its host and the swap run as they will.
#pragma once

#include "framework/BaseStepLayer.h"

class ChooseStepPlaceholder : public BaseStepLayer {
public:
    static ChooseStepPlaceholder* create();
    void onResume() override;

protected:
    ChooseStepPlaceholder() = default;
};
