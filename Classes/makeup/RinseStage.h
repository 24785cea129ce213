// Stage 3 of the bride's makeup: the rinse shower slides in; kMoves moves with its tip inside
// the wash area send it away, and the masks peel off like a turned page over the clean face.
#pragma once

#include "makeup/MakeupStage.h"

class RinseStage : public MakeupStage {
public:
    using MakeupStage::MakeupStage;

    bool hasTool(int tag) const override;
    void touchDown(int tag, lace::Touch* touch) override;
    void touchMove(int tag, lace::Touch* touch) override;
    void touchUp(int tag, lace::Touch* touch) override;
    // Input comes back at once; the shower slides in from the right.
    void enter() override;
    bool isSliding() const override;

    // The shower over the wash area.
    MoveSprite* tool(int tag) const override;
    lace::Rect area(int tag) const override;

    // Null until the stage begins.
    MoveSprite* shower() const { return _shower; }
    int moves() const { return _moves; }

private:
    void peel();

    MoveSprite* _shower = nullptr;
    int _moves = 0;
};
