// Stage 1 of the bride's makeup: a face mask picked from a list is painted on with the mask
// brush, which reveals the mask's picture; more than kMaskAbove of it painted and the stage is
// done. Another pick starts over on a clean canvas.
#pragma once

#include "makeup/MakeupStage.h"

class CoverageSprite;

class MaskStage : public MakeupStage {
public:
    using MakeupStage::MakeupStage;

    bool hasTool(int tag) const override;
    void touchMove(int tag, lace::Touch* touch) override;
    void touchUp(int tag, lace::Touch* touch) override;
    // The mask list comes in with the tools layer and previews itself.
    void enter() override;
    // The brush leaves past the right edge.
    void leave() override;
    bool isSliding() const override;

    // The brush over the mask.
    MoveSprite* tool(int tag) const override;
    ScribbleNode* canvas(int tag) const override;
    float covered(int tag) const override;

    // A mask picked from the list (index: the mask's).
    void pick(int index);

    // Both null until the first pick.
    MoveSprite* brush() const { return _brush; }
    CoverageSprite* mask() const { return _mask; }

private:
    MoveSprite* _brush = nullptr;
    CoverageSprite* _mask = nullptr;
};
