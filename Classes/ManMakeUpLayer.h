// The groom's shaving: three stacked beard pictures, each on a canvas that a tool erases,
// and a foam canvas. The tools take turns: the scissors trim the top layer, the electric
// shaver the next, the tube spreads foam, and the razor takes the foam and the last layer
// together; only the tool that is due is enabled, and it wiggles until touched. Strokes
// follow a tool's drawn tip, not the finger. Once the last layer is gone the host shows
// the next button, which leads back to a new map.
#pragma once

#include "MakeUpLayer.h"
#include "lace/lace.h"
#include "widgets/HintWiggle.h"

class MoveSprite;
class CoverageSprite;

class ManMakeUpLayer : public MakeUpLayer {
public:
    enum ToolTag { kScissors = 10, kFoamTube = 11, kRazor = 12, kShaver = 13 };
    static constexpr int kSnipActionTag = 10;
    static constexpr int kFurTag = 1;
    static constexpr int kBeardLevels = 3;
    // The canvases' size; the face area is this size around the canvases' centre.
    static constexpr int kCanvasWidth = 339;
    static constexpr int kCanvasHeight = 306;

    [[nodiscard]] static ManMakeUpLayer* create();
    [[nodiscard]] bool init() override;

    bool touchDown(Button* button, int tag, lace::Touch* touch) override;
    void touchMove(Button* button, int tag, lace::Touch* touch) override;
    void touchEnd(Button* button, int tag, lace::Touch* touch) override;
    void touchCancel(Button* button, int tag, lace::Touch* touch) override;

    void initBeard();
    void calculatePercent(Button* button, int tag, lace::Touch* touch);
    void playStarpartick();

    // What the player works with, for autoplay and tests (null when left out or not made
    // yet); a hidden beard layer is done.
    MoveSprite* getTool(int tag) const;
    CoverageSprite* getBeard(int level) const;
    CoverageSprite* getFoamCanvas() const { return _foamCanvas; }
    MoveSprite* getHintedTool() const { return _hintedTool; }
    lace::Sprite* getNeck() const { return _neck; }
    lace::Sprite* getHead() const { return _head; }
    lace::Sprite* getHair() const { return _hair; }
    // Where the canvases lie, in scene points: the scissors and the shaver work by it, and
    // every tool released with its tip outside it glides home.
    lace::Rect getFaceArea() const;
    // The share of a canvas's target on it, from the two pixel counts (0 without a canvas).
    static double coverage(CoverageSprite* canvas);

protected:
    ManMakeUpLayer() = default;
    void onShown() override;

private:
    [[nodiscard]] MoveSprite* makeTool(int tag, const char* picture, float x, float y, const lace::Vec2& tip,
                         const char* fur);
    // The stages in order of work: trim, shave, foam, razor.
    MoveSprite* stageTool(int stage) const;
    // Its tool and what it works on are there, and it is not finished.
    bool isDoable(int stage) const;
    // The hint goes to the first stage from `stage` on that can be finished; with none left
    // the work is done (handed over once the step is current).
    void hintFrom(int stage);
    void finishWork();
    void wiggle();
    void stopWiggle();
    void makeFoamCanvas();
    static void show(MoveSprite* tool, const char* picture);
    static void showFur(MoveSprite* tool, bool on);
    // A stroke from the tip at the touch's previous location to the tip at its location.
    static void stroke(CoverageSprite* canvas, MoveSprite* tool, lace::Touch* touch);

    lace::Sprite* _neck = nullptr;
    lace::Sprite* _head = nullptr;
    lace::Sprite* _hair = nullptr;
    MoveSprite* _scissors = nullptr;
    MoveSprite* _foamTube = nullptr;
    MoveSprite* _razor = nullptr;
    MoveSprite* _shaver = nullptr;
    lace::RefPtr<lace::Action> _snipAnimation;
    CoverageSprite* _beard[kBeardLevels] = {};  // by level; 2 is on top
    CoverageSprite* _foamCanvas = nullptr;
    HintWiggle _wiggle;
    MoveSprite* _hintedTool = nullptr;
    bool _done = false;
    // The foam picture of this groom loads: without it there is no foam stage.
    bool _hasFoam = false;
};
