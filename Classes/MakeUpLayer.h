// The base of the two grooming steps (the bride's makeup, the groom's shaving): the mirror
// table. Their registry row gives them the "makeup.jpg" background, the progress the map
// reads once the step is current, and the host's next button raised by 170 and theirs while
// they are current. Both screens place their nodes through setPosition, pinned to the
// bottom edge, but for what moves in from a side: the bride's colour panel is pinned to the
// left edge, her makeup tools start off the right.
#pragma once

#include "framework/Step.h"
#include "widgets/ButtonTouchListener.h"

class MakeUpLayer : public Step, public ButtonTouchListener {
public:
    bool init() override;
    void touchEnd(Button* button, int tag, lace::Touch* touch) override;

    // (x, y) on the canvas, pinned to the bottom of the visible area.
    static void setPosition(lace::Node* node, float x, float y);

protected:
    MakeUpLayer() = default;
};
