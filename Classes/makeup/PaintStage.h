// Stage 4 of the bride's makeup: a bar of five makeup categories; a pick brings the colour panel
// in from the left edge with that category's colours and the category's tool in from the right,
// and clears the category's canvas to its first colour. Each category paints on a canvas of its
// own over its part of the face, inside the face layer, so the kept face shows the makeup.
#pragma once

#include <string>
#include <vector>

#include "makeup/BrideMakeupLayout.h"
#include "makeup/LipColours.h"
#include "makeup/MakeupStage.h"

class ScribbleNode;

class PaintStage : public MakeupStage {
public:
    using MakeupStage::MakeupStage;

    // The colour panel, hidden behind the left edge, and the lip colour table (the screen's
    // layout puts the panel in its order).
    void addPanel();

    bool hasTool(int tag) const override;
    void touchMove(int tag, lace::Touch* touch) override;
    // A tool replaced while a finger held it goes at that finger's lift; a lift of the mascara
    // wand sends it back to its place beside the face.
    void touchUp(int tag, lace::Touch* touch) override;
    // The category bar comes in with the tools layer; then input and the next button: the
    // stage may be left at once.
    void enter() override;
    bool isSliding() const override;

    // The tool picked over its category's canvas.
    MoveSprite* tool(int tag) const override;
    ScribbleNode* canvas(int tag) const override;

    // A pick in the category bar (index: the category); picking the current one again only
    // brings the panel back.
    void pickCategory(int category, ItemList* bar);
    // A pick in the colour list: the current category's canvas starts over in that colour.
    void pickColour(int colour);
    // The colour panel slides out from the left edge, or back in; each does nothing when the
    // panel is already there.
    void showPanel();
    void hidePanel();
    // The category's tool slides in from the right (the lipstick in its colour), replacing any;
    // one that a finger holds stays in that hold, painting its own category, until the lift.
    void bringTool(int category, int colour);
    // The category's canvas, made the first time, cleared, and given the colour's picture.
    void prepareCanvas(int category, int colour);

    lace::Sprite* panel() const { return _panel; }
    // Null until the stage begins; null until the first category pick.
    ItemList* bar() const { return _bar; }
    ItemList* colours() const { return _colours; }
    MoveSprite* tool() const { return _tool; }
    // -1 until the first pick.
    int category() const { return _category; }
    // Null until the category is first picked.
    ScribbleNode* canvasOf(int category) const;
    int lipRecolours() const { return _lips.recolours(); }

private:
    lace::Sprite* _panel = nullptr;
    ItemList* _bar = nullptr;
    ItemList* _colours = nullptr;
    MoveSprite* _tool = nullptr;
    // Replaced under a finger, going once lifted.
    std::vector<MoveSprite*> _replaced;
    int _category = -1;
    ScribbleNode* _canvases[BrideMakeupLayout::kCategoryCount] = {};
    LipColours _lips;
};
