// Stage 0 of the bride's makeup: the headband goes onto her hair, which frees the cleaner and
// the shower; the cleaner foams the dirt off and leaves bubbles over the face, the shower
// washes them away. The face is clean at the first release of the shower with no bubble left
// and less than kCleanBelow of the dirt.
#pragma once

#include <vector>

#include "makeup/MakeupStage.h"
#include "widgets/HintWiggle.h"

class CoverageSprite;

class CleanStage : public MakeupStage {
public:
    CleanStage(MakeupStudio& studio, MakeupStageHost& host);
    ~CleanStage() override;

    // The screen's layout puts these in its order: the dirt over the face (under the hair),
    // the tools on the tools layer, the foam particles over all.
    void addDirt();
    void addTools();
    void addFoam();
    // Without both tools the face cannot be washed: the stage is passed at the first resume.
    void passIfUnwashable();

    bool hasTool(int tag) const override;
    void touchDown(int tag, lace::Touch* touch) override;
    void touchMove(int tag, lace::Touch* touch) override;
    void touchUp(int tag, lace::Touch* touch) override;
    // The bubbles and the foam particles go (the bubbles stay listed).
    void leave() override;

    // The headband goes to the hair's box, the cleaner over the dirt, the shower over the foam.
    MoveSprite* tool(int tag) const override;
    ScribbleNode* canvas(int tag) const override;
    float covered(int tag) const override;
    lace::Rect area(int tag) const override;

    // Null once gone (the headband on the hair, the dirt washed off, the foam after stage 0).
    MoveSprite* headband() const { return _headband; }
    MoveSprite* cleaner() const { return _cleaner; }
    MoveSprite* shower() const { return _shower; }
    lace::Sprite* holder() const { return _holder; }
    CoverageSprite* dirt() const { return _dirt; }
    lace::ParticleSystem* foam() const { return _foam; }
    const std::vector<lace::RefPtr<lace::Sprite>>& bubbles() const { return _bubbles; }
    // The cleaner's limit: where its bubbles may be made.
    const lace::Rect& bubbleArea() const { return _bubbleArea; }

private:
    bool onTheFace(const lace::Vec2& at) const;
    void makeBubble(const lace::Vec2& at);
    void washBubbles(const lace::Vec2& at);
    void washed();

    MoveSprite* _headband = nullptr;
    MoveSprite* _cleaner = nullptr;
    MoveSprite* _shower = nullptr;
    lace::Sprite* _holder = nullptr;
    CoverageSprite* _dirt = nullptr;
    lace::ParticleSystem* _foam = nullptr;
    std::vector<lace::RefPtr<lace::Sprite>> _bubbles;
    lace::RefPtr<lace::Action> _bubbleAnimation;
    // On the headband until it is taken.
    HintWiggle _wiggle;
    lace::Rect _bubbleArea;
};
