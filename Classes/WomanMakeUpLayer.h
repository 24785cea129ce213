// The bride's makeup: put on the headband, foam and rinse the dirt off, paint a face mask,
// put on an eye mask, rinse both off (they peel away like a turned page), then paint five
// kinds of makeup. The host's next button leads through the five stages; the last press
// keeps a snapshot of the face for the later screens and returns to the map.
//
// Every press of next turns all input off, and each stage turns it on again once its
// transition is over (the end of a list's preview, at once, the end of a slide, the end),
// so no press lands in the middle of one.
#pragma once

#include <string>
#include <vector>

#include "MakeUpLayer.h"
#include "lace/lace.h"
#include "makeup/BrideMakeupLayout.h"
#include "widgets/ImageColorSpace.h"

class Button;
class MoveSprite;
class CoverageSprite;
class ItemList;
class ScribbleNode;

class WomanMakeUpLayer : public MakeUpLayer {
public:
    // Tools, lists and categories, by the names of the layout table.
    using enum BrideMakeupLayout::ToolTag;
    using enum BrideMakeupLayout::ListTag;
    using enum BrideMakeupLayout::Category;
    static constexpr int kCategoryCount = BrideMakeupLayout::kCategoryCount;
    static constexpr int kMakeupToolFirst = BrideMakeupLayout::kMakeupToolFirst;
    static constexpr int kWater = BrideMakeupLayout::kWaterTag;
    static constexpr int kRinseMoves = BrideMakeupLayout::Rinse::kMoves;
    static constexpr float kCleanBelow = BrideMakeupLayout::Clean::kCleanBelow;
    static constexpr float kMaskAbove = BrideMakeupLayout::Mask::kMaskAbove;
    static constexpr int kFaceWidth = BrideMakeupLayout::kFaceWidth;
    static constexpr int kFaceHeight = BrideMakeupLayout::kFaceHeight;

    static WomanMakeUpLayer* create();
    bool init() override;
    void onResume() override;

    bool touchDown(Button* button, int tag, lace::Touch* touch) override;
    void touchMove(Button* button, int tag, lace::Touch* touch) override;
    void touchEnd(Button* button, int tag, lace::Touch* touch) override;
    void touchCancel(Button* button, int tag, lace::Touch* touch) override;

    // The item click of the mask, eye mask, category and colour lists.
    virtual void itemClick(Button* button, int index, ItemList* list);

    void showListView(ItemList* list);
    void initMakeUpList();
    void initMakeUpTool(int tag, int colour);
    void initSNode(int tag, int colour);
    void showCataGriList();
    void hideCataGriList();
    // The face snapshot that ends the step: the face layer drawn at the origin, handed to
    // GameData as the made-up face.
    void keepFace();

    // What a player sees and presses here, for autoplay and tests.
    int getStage() const { return _stage; }
    lace::Sprite* getNeck() const { return _neck; }
    lace::Sprite* getHead() const { return _head; }
    lace::Sprite* getHair() const { return _hair; }
    MoveSprite* getShower() const { return _shower; }
    MoveSprite* getHeadband() const { return _headband; }
    MoveSprite* getMaskBrush() const { return _maskBrush; }
    MoveSprite* getMakeupTool() const { return _makeupTool; }
    MoveSprite* getCleaner() const { return _cleaner; }
    MoveSprite* getRinseShower() const { return _rinseShower; }
    lace::Sprite* getEyeMask() const { return _eyeMask; }
    lace::Sprite* getColourPanel() const { return _colourPanel; }
    lace::Sprite* getCleanerHolder() const { return _cleanerHolder; }
    lace::Layer* getToolsLayer() const { return _toolsLayer; }
    CoverageSprite* getMaskCanvas() const { return _maskCanvas; }
    CoverageSprite* getDirtCanvas() const { return _dirtCanvas; }
    lace::NodeGrid* getMaskGrid() const { return _maskGrid; }
    ItemList* getColourList() const { return _colourList; }
    int getCurrentCategory() const { return _currentCategory; }
    // The canvas a makeup tool (tag 20 to 24) paints on; null until first used.
    ScribbleNode* getMakeupCanvas(int tag) const;
    lace::LayerColor* getFaceLayer() const { return _faceLayer; }
    const std::vector<lace::RefPtr<lace::Sprite>>& getBubbles() const { return _bubbles; }
    lace::ParticleSystem* getBubbleParticles() const { return _bubbleParticles; }
    ItemList* getCurrentList() const { return _currentList; }
    ItemList* getEyeMaskList() const { return _eyeMaskList; }
    ItemList* getCategoryList() const;
    const lace::Rect& getWashArea() const { return _washArea; }
    const lace::Rect& getBubbleArea() const { return _bubbleArea; }
    int getRinseCount() const { return _rinseCount; }
    // How many lip colours have been made by recolouring so far.
    int getLipRecolourCount() const { return _lipRecolours; }
    // Something on screen is still moving in or out (the tools layer, the current list's
    // preview, the colour panel, a tool sliding in): presses wait for it.
    bool isSliding() const;
    // The host's next button, this screen's listener while the screen lives.
    Button* getNextButton() const;

    ~WomanMakeUpLayer() override;

protected:
    WomanMakeUpLayer() = default;

private:
    void buildTools();
    void prepareDirt();
    void nextPressed(lace::Touch* touch);
    void presentList(ItemList* list);
    ItemList* makeBottomList(float height, float x, int category, int tag);
    void stageSucceeded();
    void startPeel();
    void makeRinseShower();
    void makeBubble(const lace::Vec2& at);
    void washBubbles(const lace::Vec2& at);
    void pickMask(int index);
    void pickEyeMask(int index);
    void pickCategory(Button* button, int index, ItemList* list);
    void pickColour(int index);
    void useLipColour(int colour);
    lace::Image* lipBase(int which);
    void startWater(MoveSprite* shower);
    ScribbleNode*& canvasOf(int tag);
    Button* categoryButton(ItemList* list, int index) const;
    int couple() const;

    lace::Sprite* _neck = nullptr;
    lace::Sprite* _head = nullptr;
    lace::Sprite* _hair = nullptr;
    MoveSprite* _shower = nullptr;
    MoveSprite* _headband = nullptr;
    MoveSprite* _maskBrush = nullptr;
    MoveSprite* _makeupTool = nullptr;
    MoveSprite* _cleaner = nullptr;
    MoveSprite* _rinseShower = nullptr;
    lace::Sprite* _eyeMask = nullptr;
    lace::Sprite* _colourPanel = nullptr;
    lace::Sprite* _cleanerHolder = nullptr;
    lace::Layer* _toolsLayer = nullptr;
    int _stage = 0;
    CoverageSprite* _maskCanvas = nullptr;
    CoverageSprite* _dirtCanvas = nullptr;
    lace::NodeGrid* _maskGrid = nullptr;
    ItemList* _colourList = nullptr;
    int _currentCategory = -1;
    std::vector<std::string> _categoryIcons;
    std::vector<std::string> _selectedIcons;
    std::vector<std::string> _toolPictures;
    std::vector<lace::Vec2> _toolTips;
    std::vector<lace::Vec2> _toolAnchors;
    ScribbleNode* _lashesCanvas = nullptr;
    ScribbleNode* _eyelinerCanvas = nullptr;
    ScribbleNode* _eyeShadowCanvas = nullptr;
    ScribbleNode* _lipsCanvas = nullptr;
    ScribbleNode* _blusherCanvas = nullptr;
    lace::RefPtr<lace::Image> _lipBases[2];
    ImageColorSpace _recolourer;
    lace::ValueMap _lipColours;
    lace::LayerColor* _faceLayer = nullptr;
    std::vector<lace::RefPtr<lace::Sprite>> _bubbles;
    lace::RefPtr<lace::Action> _bubbleAnimation;
    lace::ParticleSystem* _bubbleParticles = nullptr;
    ItemList* _currentList = nullptr;
    bool _toolSoundOn = false;
    lace::Rect _washArea;
    int _rinseCount = 0;
    ItemList* _eyeMaskList = nullptr;
    lace::RefPtr<lace::Action> _hintWiggle;

    // The cleaner's limit: where its bubbles may be made.
    lace::Rect _bubbleArea;
    int _lipRecolours = 0;
};
