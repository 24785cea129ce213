// The bride's makeup: put on the headband, foam and rinse the dirt off, paint a face mask,
// put on an eye mask, rinse both off (they peel away like a turned page), then paint five
// kinds of makeup. The host's next button leads through the five stages, each an object of
// its own (makeup/); the last press keeps a snapshot of the face for the later screens and
// returns to the map.
//
// The screen owns every node and lends the shared ones (the face layer, the mask grid, the
// tools layer) to the stages; every tool and list reports to the screen, which hands a touch
// to the stage whose tool it is.
//
// Every press of next turns all input off, and each stage turns it on again once its
// transition is over (the end of a list's preview, at once, the end of a slide, the end),
// so no press lands in the middle of one.
#pragma once

#include <memory>

#include "MakeUpLayer.h"
#include "lace/lace.h"
#include "makeup/MakeupStage.h"
#include "makeup/MakeupTargets.h"

class Button;
class ItemList;
class CleanStage;
class MaskStage;
class EyeMaskStage;
class RinseStage;
class PaintStage;

class WomanMakeUpLayer : public MakeUpLayer, public MakeupTargets, private MakeupStageHost {
public:
    [[nodiscard]] static WomanMakeUpLayer* create();
    [[nodiscard]] bool init() override;
    void onShown() override;

    bool touchDown(Button* button, int tag, lace::Touch* touch) override;
    void touchMove(Button* button, int tag, lace::Touch* touch) override;
    void touchEnd(Button* button, int tag, lace::Touch* touch) override;
    void touchCancel(Button* button, int tag, lace::Touch* touch) override;

    // The item click of the mask, eye mask, category and colour lists, by the list's tag.
    void itemClick(Button* button, int index, ItemList* list) override;
    // The face snapshot that ends the step: the face layer drawn at the origin, handed to
    // GameData as the made-up face.
    void keepFace();

    // What the autoplay aims at (MakeupTargets). The host's next button is this screen's
    // listener while the screen lives.
    int stage() const override { return _stage; }
    bool isSliding() const override;
    Button* nextButton() const override;
    MoveSprite* tool(int tag) const override;
    ScribbleNode* canvas(int tag) const override;
    float covered(int tag) const override;
    lace::Rect area(int tag) const override;
    ItemList* list(int tag) const override;
    int category() const override;

    // The list last slid in (null before the first and once the makeup begins).
    ItemList* getCurrentList() const { return _currentList; }

    // The shared nodes and the stages, for tests.
    const MakeupStudio& studio() const { return _studio; }
    lace::Sprite* getNeck() const { return _neck; }
    CleanStage& cleaning() const { return *_clean; }
    MaskStage& masking() const { return *_mask; }
    EyeMaskStage& eyeMasking() const { return *_eyeMask; }
    RinseStage& rinsing() const { return *_rinse; }
    PaintStage& painting() const { return *_paint; }

    ~WomanMakeUpLayer() override;

protected:
    WomanMakeUpLayer();

private:
    void nextPressed(lace::Touch* touch);
    void leaveForTheMap(lace::Touch* touch);
    MakeupStage* stageWithTool(int tag) const;

    MakeupStageHost& asHost() { return *this; }
    // What the stages ask of the screen.
    void stageSucceeded() override;
    void showNext(bool on) override;
    bool nextShown() const override;
    void startToolLoop(lace::Touch* touch, const char* sound) override;
    void stopToolLoops() override;
    void presentList(ItemList* list) override;
    void previewList(ItemList* list);

    MakeupStudio _studio;
    std::unique_ptr<CleanStage> _clean;
    std::unique_ptr<MaskStage> _mask;
    std::unique_ptr<EyeMaskStage> _eyeMask;
    std::unique_ptr<RinseStage> _rinse;
    std::unique_ptr<PaintStage> _paint;
    // In the order of the presses of next.
    MakeupStage* _stages[5] = {};
    int _stage = 0;
    lace::Sprite* _neck = nullptr;
    ItemList* _currentList = nullptr;
};
