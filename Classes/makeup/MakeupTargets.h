// What a player aims at on the bride's makeup screen, as the autoplay asks it: the stage, the
// tools by their tags (BrideMakeupLayout::ToolTag, or a makeup tool's), what each works on and
// where it goes, the lists by their tags, and the next button. The screen answers.
#pragma once

#include "lace/lace.h"

class Button;
class ItemList;
class MoveSprite;
class ScribbleNode;

class MakeupTargets {
public:
    // Which press of next comes next (0 to 4).
    virtual int stage() const = 0;
    // Something moves in or out (the tools, a list's preview, a tool sliding in): presses wait.
    virtual bool isSliding() const = 0;
    // The host's next button; hidden while a stage's work is not done.
    virtual Button* nextButton() const = 0;
    // The tool while it is in play: null before it is made and once it has gone.
    virtual MoveSprite* tool(int tag) const = 0;
    // The canvas the tool's strokes go on: the dirt (cleaner), the mask (mask brush), the
    // category's own (makeup tools); null for the others and before it is made.
    virtual ScribbleNode* canvas(int tag) const = 0;
    // How much of that canvas's picture is on it: the dirt left, the mask painted.
    virtual float covered(int tag) const = 0;
    // Where the tool goes, in its parent's space: the hair's box (headband), the foam's area
    // (shower), the wash area (rinse shower); empty for the others.
    virtual lace::Rect area(int tag) const = 0;
    // The list while it can be picked from: the mask or eye mask list on show, the makeup bar,
    // the picked category's colours.
    virtual ItemList* list(int tag) const = 0;
    // The makeup category picked, -1 before the first.
    virtual int category() const = 0;

protected:
    ~MakeupTargets() = default;
};
