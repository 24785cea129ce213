// The host layer the game uses: the more-games button (z 500, still) and the
// alpha-tested next button in the bottom right corner; the first step of every
// game is shown at once.
#pragma once

#include "framework/StepHost.h"

class MoreGameBtn;

class WeddingStepHost : public StepHost {
public:
    [[nodiscard]] static WeddingStepHost* create();
    [[nodiscard]] bool init() override;
    MoreGameBtn* getMoreGame() const { return _moreGame; }

protected:
    WeddingStepHost() = default;
    // Plays "next.mp3" for a press that swaps, then swaps.
    void nextPressed(Button* button) override;
    // The more-games button goes and comes with the background.
    void showOwnLook(bool on) override;

    MoreGameBtn* _moreGame = nullptr;
};
