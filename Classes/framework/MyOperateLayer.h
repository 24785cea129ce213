// The host layer the game uses: the more-games button (z 500, still) and the
// alpha-tested next button in the bottom right corner; the first step of every
// game is shown at once.
#pragma once

#include "framework/OporationLayer.h"

class MoreGameBtn;

class MyOperateLayer : public OporationLayer {
public:
    static MyOperateLayer* create();
    bool init() override;
    // Plays "next.mp3" for a press of the button, then swaps.
    void touchEnd(Button* button, int tag, lace::Touch* touch) override;
    MoreGameBtn* getMoreGame() const { return _moreGame; }

protected:
    MyOperateLayer() = default;

    MoreGameBtn* _moreGame = nullptr;
};
