// Stage 2 of the bride's makeup: an eye mask picked from a list slides onto the eyes, over the
// face mask. The first pick is enough; later ones only change the picture.
#pragma once

#include "makeup/MakeupStage.h"

class EyeMaskStage : public MakeupStage {
public:
    using MakeupStage::MakeupStage;

    bool hasTool(int /*tag*/) const override { return false; }
    // The eye mask list comes in with the tools layer and previews itself.
    void enter() override;
    // The list stops answering and leaves to the left.
    void leave() override;
    bool isSliding() const override;
    MoveSprite* tool(int /*tag*/) const override { return nullptr; }

    void pick(int index);

    ItemList* list() const { return _list; }
    // Null until the first pick.
    lace::Sprite* eyeMask() const { return _eyeMask; }

private:
    ItemList* _list = nullptr;
    lace::Sprite* _eyeMask = nullptr;
};
