// A stage of the bride's makeup: its tools, pictures and lists, what its tools do when touched,
// and what a press of next does to bring it in or take it away. Stages are plain objects owned
// by the screen, which lends them the nodes they share (MakeupStudio) and does for them what
// only it may (MakeupStageHost): show its next button, mark a stage done, show a list.
#pragma once

#include <string>

#include "lace/lace.h"

class Button;
class ButtonTouchListener;
class ItemAdapter;
class ItemList;
class MoveSprite;
class ScribbleNode;

// The screen's nodes that every stage works on; the screen owns them.
struct MakeupStudio {
    // The screen: a stage's tools and effects are its children, placed in its space.
    lace::Node* screen = nullptr;
    // Every tool and list reports to the screen, which hands each touch to the tool's stage.
    ButtonTouchListener* listener = nullptr;
    lace::Sprite* head = nullptr;
    lace::Sprite* hair = nullptr;
    // The head and the makeup canvases: all that the kept face shows.
    lace::LayerColor* face = nullptr;
    // The face mask and the eye mask, peeled off together.
    lace::NodeGrid* maskGrid = nullptr;
    // The first stage's tools and the lists; it slides left stage by stage.
    lace::Layer* tools = nullptr;
    // Where both showers stay, from the cleaner's place (in the screen's space).
    lace::Rect washArea;
};

class MakeupStageHost {
public:
    // Stars, their sound, and the next button shown.
    virtual void stageSucceeded() = 0;
    virtual void showNext(bool on) = 0;
    virtual bool nextShown() const = 0;
    // The loop sound of the tool a touch holds, started once (its lift ends it; another
    // finger's lift does not).
    virtual void startToolLoop(lace::Touch* touch, const char* sound) = 0;
    // Every effect stops, every finger's loop with it.
    virtual void stopToolLoops() = 0;
    // Every list reports its picks here.
    virtual void itemClick(Button* button, int index, ItemList* list) = 0;
    // The list that the tools layer has slid in: it takes the last one's place and previews
    // itself; input comes back once the preview is over.
    virtual void presentList(ItemList* list) = 0;

protected:
    ~MakeupStageHost() = default;
};

class MakeupStage {
public:
    MakeupStage(MakeupStudio& studio, MakeupStageHost& host) : _studio(studio), _host(host) {}
    virtual ~MakeupStage() = default;

    // The tool with this tag is one of this stage's.
    virtual bool hasTool(int tag) const = 0;
    virtual void touchDown(int /*tag*/, lace::Touch* /*touch*/) {}
    virtual void touchMove(int /*tag*/, lace::Touch* /*touch*/) {}
    // A lift, on the tool or beside it, or a cancel; the screen has already ended the touch's
    // loop. A tool held when next is pressed is let go: its lift never comes.
    virtual void touchUp(int /*tag*/, lace::Touch* /*touch*/) {}
    // The press of next that starts this stage, and the one that ends it.
    virtual void enter() {}
    virtual void leave() {}
    // Something of this stage moves in or out: presses wait for it.
    virtual bool isSliding() const { return false; }

    // Its tools as MakeupTargets tells them (tag: one of its tools').
    virtual MoveSprite* tool(int tag) const = 0;
    virtual ScribbleNode* canvas(int /*tag*/) const { return nullptr; }
    virtual float covered(int /*tag*/) const { return 0; }
    virtual lace::Rect area(int /*tag*/) const { return {}; }

protected:
    // A list on the tools layer at (x, the bottom row), out of sight until the layer slides;
    // then its items (adapter), which report to the screen, and its tag.
    [[nodiscard]] ItemList* addBottomList(float height, float x, float marginRight = 0);
    void fill(ItemList* list, ItemAdapter* adapter, int tag);
    // The tools layer slides by (dx, 0); then `then`.
    void slideTools(float dx, lace::FiniteTimeAction* then);

    MakeupStudio& _studio;
    MakeupStageHost& _host;
};

namespace makeup {

// The chosen couple's index, which numbers this bride's pictures.
int couple();
// (x, y) pinned to the bottom edge, in the scene.
lace::Vec2 bottomPoint(float x, float y);
// The sprite takes the look of another picture (its frame), keeping its place.
void showPicture(lace::Sprite* sprite, const std::string& file);
// Where the tool's tip is for a touch of the one holding it at a scene point (the anchor there
// for a finger, the tip for a pointer), as a scene point.
lace::Vec2 tipAt(const MoveSprite* tool, const lace::Vec2& world);
// A shower's water falls while it is held.
void startWater(MoveSprite* shower);
void stopWater(MoveSprite* shower);
// The node has an action running.
bool isMoving(const lace::Node* node);

}  // namespace makeup
