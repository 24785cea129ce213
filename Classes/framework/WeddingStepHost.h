// The host layer the game uses: the more-games button (z 500, still) and the
// alpha-tested next button in the bottom right corner; the first step of every
// game is shown at once.
#pragma once

#include "framework/StepHost.h"

class MoreGameBtn;

class WeddingStepHost : public StepHost {
public:
    static WeddingStepHost* create();
    bool init() override;
    // Plays "next.mp3" for a press of the button, then swaps.
    void touchEnd(Button* button, int tag, lace::Touch* touch) override;
    MoreGameBtn* getMoreGame() const { return _moreGame; }

protected:
    WeddingStepHost() = default;

    MoreGameBtn* _moreGame = nullptr;
};
