// The base of the two grooming steps (the bride's makeup, the groom's shaving): the mirror
// table. Their registry row gives them the "makeup.jpg" background, the progress the map
// reads once the step is current, and the host's next button raised by 170 and theirs while
// they are current. Both screens place their nodes through setPosition, pinned to the
// bottom edge, but for what moves in from a side: the bride's colour panel is pinned to the
// left edge, her makeup tools start off the right.
//
// What a finger holds is its own: the tool it went down on and the loop sound that tool
// started, by touch. So a second finger lifting, or tapping another tool, ends only its own
// loop, and a lift ends every effect only when no other finger has a loop on (which is what a
// lift always did with one finger).
#pragma once

#include <map>

#include "framework/Step.h"
#include "lace/lace.h"
#include "widgets/ButtonTouchListener.h"
#include "widgets/MoveSprite.h"

class MakeUpLayer : public Step, public ButtonTouchListener {
public:
    [[nodiscard]] bool init() override;
    void touchEnd(Button* button, int tag, lace::Touch* touch) override;

    // (x, y) on the canvas, pinned to the bottom of the visible area.
    static void setPosition(lace::Node* node, float x, float y);

    // Some finger's tool has its loop sound on.
    bool isToolSoundOn() const;

protected:
    MakeUpLayer() = default;

    // A touch went down on a tool (other buttons hold nothing).
    void holdTool(Button* button, lace::Touch* touch);
    // The loop of the tool the touch holds, started once until stopped.
    void startToolLoop(lace::Touch* touch, const char* sound);
    // The touch's loop ends: every effect stops unless another finger's loop is on, when only
    // its own does.
    void stopToolLoop(lace::Touch* touch);
    // The common first steps of every lift and cancel: the loop ends, the touch holds nothing.
    void releaseTool(lace::Touch* touch);
    // Every effect stops, every finger's loop with it (the tools stay held).
    void stopToolLoops();
    // The tools held now are let go, for a stage that leaves under the fingers: they move no
    // more, their lifts are not heard, and their loops end.
    void letGoTools();

private:
    struct Hold {
        lace::RefPtr<lace::Touch> touch;
        lace::RefPtr<MoveSprite> tool;
        unsigned int loop = 0;
        bool sounding = false;
    };
    // The touch's own record, or null (a stale one of a touch id used again is dropped).
    Hold* holdOf(lace::Touch* touch);

    // By touch id.
    std::map<int, Hold> _holds;
};
