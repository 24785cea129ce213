#include "WomanMakeUpLayer.h"

#include <algorithm>
#include <cstdio>

#include "MapLayer.h"
#include "FigurePicture.h"
#include "GameControl.h"
#include "GameData.h"
#include "SpriteHelper.h"
#include "framework/Create.h"
#include "framework/InputSwitch.h"
#include "framework/VisibleRect.h"
#include "framework/StepHost.h"
#include "framework/PictureName.h"
#include "framework/SoundPlayer.h"
#include "items/CoverageSprite.h"
#include "items/ScribbleNode.h"
#include "widgets/Button.h"
#include "widgets/CategoryAdapter.h"
#include "widgets/MoveSprite.h"
#include "widgets/ItemAdapter.h"
#include "widgets/ItemList.h"

using lace::Rect;
using lace::Size;
using lace::Vec2;

namespace {

constexpr int kNextTag = StepHost::kNextButtonTag;

// How fast a list's preview runs to its right end, and how long it rests there.
constexpr float kPreviewSpeed = 1920;
constexpr float kPreviewRest = 0.2f;
constexpr float kPreviewBack = 0.8f;
constexpr float kToolsSlide = 0.4f;

StepHost* host() {
    return GameControl::getInstance().getStepHost();
}

void showNext(bool on) {
    if (StepHost* h = host()) h->showNextBtn(on);
}

bool nextShown() {
    StepHost* h = host();
    return h && h->getNextBtn() && h->getNextBtn()->isVisible();
}

// The sprite takes the look of another picture (its frame), keeping its place.
void showPicture(lace::Sprite* sprite, const std::string& file) {
    if (!sprite) return;
    if (lace::Sprite* look = lace::Sprite::create(file)) {
        sprite->setSpriteFrame(look->getSpriteFrame());
    } else {
        lace::log("WomanMakeUpLayer: no picture %s; the look stays", file.c_str());
    }
}

Vec2 bottomPoint(float x, float y) {
    return VisibleRect::getRealPoint(x, y, false, true);
}

// Where the tool's tip is when its anchor is at a world point, as a world point.
Vec2 tipAt(const MoveSprite* tool, const Vec2& world) {
    const lace::Node* parent = tool->getParent();
    if (!parent) return tool->getTargetPoint(world);
    return parent->convertToWorldSpace(tool->getTargetPoint(parent->convertToNodeSpace(world)));
}

std::string eyePicture(const char* kind, int couple, int colour) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "famale face/eye effect%d/%s%d_%d.png", couple, kind, couple,
                  colour);
    return buf;
}

struct CanvasInfo {
    int width, height;
    int z;
    Vec2 target;  // in the canvas
};

// By makeup category (tag - 20).
const CanvasInfo kCanvases[WomanMakeUpLayer::kCategoryCount] = {
    {347, 235, 0, Vec2(173.5f, 117.5f)},  // blusher
    {267, 90, 1, Vec2(133.5f, 45)},       // eyeliner
    {267, 90, 0, Vec2(133.5f, 45)},       // eye shadow
    {142, 56, 0, Vec2(71, 28)},           // lips
    {267, 90, 2, Vec2(133.5f, 45)},       // lashes
};

const char* const kLoopSounds[WomanMakeUpLayer::kCategoryCount] = {
    "blusher_use.mp3", "eyeliner_use.mp3", "eyeliner_use.mp3", "add.mp3", "eyeliner_use.mp3"};

}  // namespace

WomanMakeUpLayer* WomanMakeUpLayer::create() {
    return initAndAutorelease(new WomanMakeUpLayer(), &WomanMakeUpLayer::init);
}

WomanMakeUpLayer::~WomanMakeUpLayer() = default;

int WomanMakeUpLayer::couple() const {
    return GameData::getHuman();
}

bool WomanMakeUpLayer::init() {
    if (!MakeUpLayer::init()) return false;
    auto* wiggle =
        lace::Sequence::create(lace::RotateTo::create(0.05f, 10), lace::RotateTo::create(0.1f, -10),
                               lace::RotateTo::create(0.05f, 0));
    _hintWiggle = lace::RepeatForever::create(
        lace::Sequence::create(lace::Repeat::create(wiggle, 2), lace::DelayTime::create(1.5f)));
    _currentList = nullptr;
    _currentCategory = -1;
    _stage = 0;

    const int c = couple();
    _neck = lace::Sprite::create(pictureName("famale face/neck%d.png", c));
    if (_neck) {
        setPosition(_neck, 384, 596);
        addChild(_neck, 0);
    }
    _faceLayer = lace::LayerColor::create(lace::Color4B(0, 0, 0, 0), kFaceWidth, kFaceHeight);
    _faceLayer->setIgnoreAnchorPointForPosition(true);
    setPosition(_faceLayer, 126, 275);
    addChild(_faceLayer, 0);
    _head = lace::Sprite::create(pictureName("famale face/head%d_0.png", c));
    if (_head) {
        setPosition(_head, 384, 596);
        _head->setPosition(
            _faceLayer->convertToNodeSpace(convertToWorldSpace(_head->getPosition())));
        _faceLayer->addChild(_head, 0);
    }
    _dirtCanvas = CoverageSprite::create(308, 383);
    if (_dirtCanvas) {
        setPosition(_dirtCanvas, 397, 540);
        addChild(_dirtCanvas, 0);
        prepareDirt();
    }
    _hair = lace::Sprite::create(pictureName("famale face/hair%d_0.png", c));
    if (_hair) {
        setPosition(_hair, 384, 596);
        addChild(_hair, 1);
    }
    _maskGrid = lace::NodeGrid::create();
    addChild(_maskGrid, 2);
    _toolsLayer = lace::Layer::create();
    _toolsLayer->setIgnoreAnchorPointForPosition(true);
    _toolsLayer->setPosition(0, 0);
    addChild(_toolsLayer, 2);
    buildTools();

    _colourPanel = lace::Sprite::create("frame.png");
    if (_colourPanel) {
        _colourPanel->setAnchorPoint(Vec2(0.5f, 0));
        VisibleRect::setPosition(_colourPanel, -116, 226, false, false, true, false);
        addChild(_colourPanel, 10);
    }
    _lipColours = lace::FileUtils::getInstance()->getValueMapFromFile("lipsHSV.plist");
    if (_lipColours.empty())
        lace::log("WomanMakeUpLayer: no lip colours in lipsHSV.plist; the lips keep their base");

    if (lace::ParticleSystemQuad* bubbles = lace::ParticleSystemQuad::create("bigBuble2.plist")) {
        if (lace::Texture2D* t = lace::TextureCache::getInstance()->addImage("faceBuble.png"))
            bubbles->setTexture(t);
        bubbles->stopSystem();
        setPosition(bubbles, 384, 600);
        addChild(bubbles, 2);
        _bubbleParticles = bubbles;
    }
    return true;
}

void WomanMakeUpLayer::prepareDirt() {
    const std::string dirt = pictureName("famale face/dirty%d.png", couple());
    if (!_dirtCanvas->useTarget(dirt)) {
        // No dirt to wash off: the face counts as clean once the bubbles are gone.
        lace::log("WomanMakeUpLayer: no dirt picture %s", dirt.c_str());
        return;
    }
    if (_dirtCanvas->useBrush(dirt, Scribble::BrushPaint))
        _dirtCanvas->paint(convertToWorldSpace(_dirtCanvas->getPosition()));
    _dirtCanvas->useTarget(dirt);
    _dirtCanvas->useBrush("hole_stencil.png", Scribble::BrushErase);
}

void WomanMakeUpLayer::buildTools() {
    _headband = MoveSprite::create("headband.png");
    if (_headband) {
        setPosition(_headband, 127, 151);
        _headband->setTag(kHeadband);
        _headband->setMoveType(MoveBackOutside);
        _headband->setRect(_hair ? _hair->getBoundingBox() : _faceLayer->getBoundingBox());
        _headband->savePosition();
        _headband->setOnClickListener(this);
        _toolsLayer->addChild(_headband, 1);
        _headband->runAction(_hintWiggle.get());
    }
    _cleanerHolder = lace::Sprite::create("cleaner_h.png");
    if (_cleanerHolder) {
        setPosition(_cleanerHolder, 384, 168);
        _toolsLayer->addChild(_cleanerHolder, 0);
    }
    Vec2 cleanerAt = bottomPoint(384, 168);
    _cleaner = MoveSprite::create("cleaner.png");
    if (_cleaner) {
        setPosition(_cleaner, 384, 168);
        cleanerAt = _cleaner->getPosition();
    }
    _bubbleArea = Rect(cleanerAt.x - 150, cleanerAt.y + 200, 370, 400);
    _washArea = Rect(cleanerAt.x - 150, cleanerAt.y + 200, 500, 530);
    if (_cleaner) {
        _cleaner->setTag(kCleaner);
        _cleaner->setMoveType(MoveFree);
        _cleaner->setRect(_bubbleArea);
        _cleaner->savePosition();
        _cleaner->setOnClickListener(this);
        _toolsLayer->addChild(_cleaner, 1);
        _cleaner->setEnable(false);
    }
    _shower = MoveSprite::create("shower.png");
    if (_shower) {
        _shower->setTag(kShower);
        _shower->setAnchorPoint(Vec2(0.2230f, 0.8412f));
        _shower->setTargetAnPoint(Vec2(0.0534f, 0.9088f));
        _shower->setMoveType(MoveInRect);
        _shower->setRect(_washArea);
        setPosition(_shower, 654.3f, 234.8f);
        _shower->savePosition();
        _shower->setOnClickListener(this);
        _toolsLayer->addChild(_shower);
        _shower->setEnable(false);
    }
    if (!_headband) {
        lace::log("WomanMakeUpLayer: no headband; the cleaner and the shower are ready at once");
        if (_cleaner) _cleaner->setEnable(true);
        if (_shower) _shower->setEnable(true);
    }
}

void WomanMakeUpLayer::onResume() {
    MakeUpLayer::onResume();
    StepHost* h = host();
    if (!h) return;
    h->showNextBtn(true);
    if (Button* next = h->getNextBtn()) next->setOnClickListener(this);
    h->showNextBtn(false);
    if (_stage == 0 && (!_cleaner || !_shower) && !nextShown()) {
        // Without both tools the face cannot be washed: the stage is left open.
        lace::log("WomanMakeUpLayer: no cleaner or shower; the cleaning is skipped");
        if (_dirtCanvas) {
            _dirtCanvas->removeFromParent();
            _dirtCanvas = nullptr;
        }
        stageSucceeded();
    }
}

// --- touches ------------------------------------------------------------------------------

bool WomanMakeUpLayer::touchDown(Button* /*button*/, int tag, lace::Touch* /*touch*/) {
    switch (tag) {
        case kCleaner:
            SoundPlayer::getInstance().playEffectLoop("blusher_use.mp3");
            showPicture(_cleaner, "cleaner_use.png");
            break;
        case kHeadband:
            if (_headband) _headband->stopAllActions();
            break;
        case kShower:
        case kRinseShower: {
            MoveSprite* shower = tag == kShower ? _shower : _rinseShower;
            if (!shower) break;
            SoundPlayer::getInstance().playEffectLoop("wash face.mp3");
            showPicture(shower, "shower_use.png");
            startWater(shower);
            break;
        }
        default:
            break;
    }
    return true;
}

void WomanMakeUpLayer::startWater(MoveSprite* shower) {
    lace::ParticleSystemQuad* water = lace::ParticleSystemQuad::create("water.plist");
    if (!water) return;
    water->setPosition(37, 810);
    if (lace::Sprite* drop = lace::Sprite::create("bath_water.png"))
        water->setDisplayFrame(drop->getSpriteFrame());
    water->setTag(kWater);
    shower->addChild(water, 10);
}

void WomanMakeUpLayer::touchMove(Button* /*button*/, int tag, lace::Touch* touch) {
    const Vec2 location = touch->getLocation();
    switch (tag) {
        case kCleaner: {
            if (_dirtCanvas) _dirtCanvas->paint(touch->getPreviousLocation(), location);
            if (!_cleaner || !_cleaner->isInLimitRect()) break;
            if (_bubbleParticles && !_bubbleParticles->isActive()) _bubbleParticles->resetSystem();
            const Vec2 at = convertToNodeSpace(location);
            const bool onABubble =
                std::any_of(_bubbles.begin(), _bubbles.end(), [&](const auto& b) {
                    const Vec2& p = b->getPosition();
                    return Rect(p.x - 55, p.y - 45, 110, 90).containsPoint(at);
                });
            if (!onABubble) makeBubble(at);
            break;
        }
        case kShower:
            if (_shower) washBubbles(tipAt(_shower, location) - Vec2(50, 50));
            break;
        case kMaskBrush:
            if (!_toolSoundOn) {
                _toolSoundOn = true;
                SoundPlayer::getInstance().playEffectLoop("blusher_use.mp3");
            }
            if (_maskCanvas && _maskBrush)
                _maskCanvas->paint(tipAt(_maskBrush, touch->getPreviousLocation()),
                                   tipAt(_maskBrush, location));
            break;
        case kRinseShower:
            if (!_rinseShower || !_rinseShower->isInLimitRect()) break;
            ++_rinseCount;
            if (_rinseCount > kRinseMoves - 1) startPeel();
            break;
        default:
            if (tag >= kMakeupToolFirst && tag < kMakeupToolFirst + kCategoryCount) {
                hideCataGriList();
                if (!_toolSoundOn) {
                    _toolSoundOn = true;
                    SoundPlayer::getInstance().playEffectLoop(kLoopSounds[tag - kMakeupToolFirst]);
                }
                ScribbleNode* canvas = canvasOf(tag);
                if (canvas && _makeupTool)
                    canvas->paint(tipAt(_makeupTool, touch->getPreviousLocation()),
                                  tipAt(_makeupTool, location));
            }
            break;
    }
}

void WomanMakeUpLayer::touchEnd(Button* button, int tag, lace::Touch* touch) {
    if (tag == kNextTag) {
        nextPressed(touch);
        return;
    }
    // A lift on the tool and a lift beside it are the same for every tool.
    touchCancel(button, tag, touch);
}

void WomanMakeUpLayer::touchCancel(Button* /*button*/, int tag, lace::Touch* /*touch*/) {
    _toolSoundOn = false;
    SoundPlayer::getInstance().stopAllEffect();
    switch (tag) {
        case kCleaner:
            if (_bubbleParticles) _bubbleParticles->stopSystem();
            if (_cleaner) {
                _cleaner->moveBack();
                MoveSprite* cleaner = _cleaner;
                _cleaner->runAction(lace::Sequence::create(
                    lace::DelayTime::create(0.2f),
                    lace::CallFunc::create([cleaner] { showPicture(cleaner, "cleaner.png"); })));
            }
            break;
        case kHeadband:
            if (_headband && _headband->isInLimitRect()) {
                showPicture(_hair, pictureName("famale face/hair%d_1.png", couple()));
                MoveSprite* headband = _headband;
                _headband = nullptr;
                _toolsLayer->removeChild(headband, true);
                if (_shower) _shower->setEnable(true);
                if (_cleaner) _cleaner->setEnable(true);
            }
            if (_headband) _headband->runAction(_hintWiggle.get());
            break;
        case kShower:
            if (!_shower) break;
            showPicture(_shower, "shower.png");
            _shower->removeChildByTag(kWater, true);
            _shower->moveBack();
            if (_bubbles.empty() && _dirtCanvas && _dirtCanvas->coveredFraction() < kCleanBelow) {
                _dirtCanvas->removeFromParent();
                _dirtCanvas = nullptr;
                stageSucceeded();
            }
            break;
        case kMaskBrush: {
            if (!_maskCanvas) break;
            const float covered = _maskCanvas->coveredFraction();
            lace::log("pecent%f", covered);
            if (nextShown()) break;
            if (covered > kMaskAbove) {
                stageSucceeded();
            } else if (_maskCanvas->getTargetPixelCount() == 0) {
                // A mask without a picture can never be covered: the stage must not stall.
                lace::log("WomanMakeUpLayer: the mask has no picture; the stage is passed");
                stageSucceeded();
            }
            break;
        }
        case kRinseShower:
            if (_rinseShower) _rinseShower->removeChildByTag(kWater, true);
            break;
        default:
            break;
    }
}

// --- stage 0: foam and bubbles ------------------------------------------------------------

void WomanMakeUpLayer::makeBubble(const Vec2& at) {
    lace::Sprite* bubble = lace::Sprite::create("Bubble_1@2x.png");
    if (!bubble) return;
    bubble->setPosition(at);
    addChild(bubble, 1);
    if (!_bubbleAnimation) {
        auto* animation = lace::Animation::create();
        for (const char* frame : {"Bubble_1@2x.png", "Bubble_2@2x.png", "Bubble_3@2x.png"})
            animation->addSpriteFrameWithFile(frame);
        animation->setDelayPerUnit(0.35f);
        _bubbleAnimation = lace::RepeatForever::create(lace::Animate::create(animation));
    }
    bubble->runAction(_bubbleAnimation->clone());
    _bubbles.emplace_back(bubble);
}

void WomanMakeUpLayer::washBubbles(const Vec2& world) {
    const Vec2 p = convertToNodeSpace(world);
    for (auto it = _bubbles.begin(); it != _bubbles.end();) {
        if (!(*it)->getBoundingBox().containsPoint(p)) {
            ++it;
            continue;
        }
        (*it)->runAction(
            lace::Sequence::create(lace::FadeTo::create(0.3f, 0), lace::RemoveSelf::create()));
        it = _bubbles.erase(it);
    }
}

void WomanMakeUpLayer::stageSucceeded() {
    if (lace::ParticleSystemQuad* stars = lace::ParticleSystemQuad::create("start.plist")) {
        if (lace::Texture2D* t = lace::TextureCache::getInstance()->addImage("starParticle.png"))
            stars->setTexture(t);
        stars->setAutoRemoveOnFinish(true);
        setPosition(stars, 414, 512);
        addChild(stars, 5);
    }
    SoundPlayer::getInstance().playEffect("star effect.mp3");
    showNext(true);
}

// --- the stage machine ----------------------------------------------------------------------

void WomanMakeUpLayer::nextPressed(lace::Touch* touch) {
    SoundPlayer::getInstance().playEffect("next.mp3");
    setInput(false);
    showNext(false);
    switch (_stage) {
        case 0: {
            for (const auto& bubble : _bubbles)
                bubble->removeFromParent();
            ItemList* masks = makeBottomList(154, 1402, 18, kMaskList);
            _toolsLayer->runAction(lace::Sequence::create(
                lace::MoveBy::create(kToolsSlide, Vec2(-1018, 0)),
                lace::CallFunc::create([this, masks] { presentList(masks); })));
            break;
        }
        case 1: {
            if (_maskBrush) {
                const float away = VisibleRect::getPointOfSceneRightUp().x + 200;
                _maskBrush->runAction(lace::EaseExponentialIn::create(
                    lace::MoveTo::create(0.5f, Vec2(away, _maskBrush->getPositionY()))));
            }
            _eyeMaskList = makeBottomList(92, 2188, 19, kEyeMaskList);
            ItemList* eyeMasks = _eyeMaskList;
            _toolsLayer->runAction(lace::Sequence::create(
                lace::MoveBy::create(kToolsSlide, Vec2(-788, 0)),
                lace::CallFunc::create([this, eyeMasks] { presentList(eyeMasks); })));
            break;
        }
        case 2:
            setInput(true);
            if (!_rinseShower) {
                makeRinseShower();
                if (_eyeMaskList) {
                    if (ItemAdapter* adapter = _eyeMaskList->getAdapter())
                        adapter->setItemClick(nullptr);
                    _eyeMaskList->runAction(
                        lace::EaseExponentialIn::create(lace::MoveBy::create(0.7f, Vec2(-768, 0))));
                }
            }
            break;
        case 3:
            _currentList = nullptr;
            initMakeUpList();
            break;
        case 4: {
            keepFace();
            GameControl::getInstance().endStep(MapLayer::create());
            // On before the swap, so the host's own hold of one frame stands.
            setInput(true);
            if (StepHost* h = host()) h->touchEnd(nullptr, kNextTag, touch);
            return;
        }
        default:
            setInput(true);
            return;
    }
    ++_stage;
    if (_bubbleParticles) {
        _bubbleParticles->removeFromParent();
        _bubbleParticles = nullptr;
    }
}

ItemList* WomanMakeUpLayer::makeBottomList(float height, float x, int category, int tag) {
    ItemList* list = ItemList::create(768, height);
    if (!list) return nullptr;
    list->setAnchorPoint(Vec2(0.5f, 0.5f));
    setPosition(list, x, 178);
    _toolsLayer->addChild(list);
    list->setDirection(lace::ScrollView::Direction::HORIZONTAL);
    CategoryAdapter* adapter = CategoryAdapter::create(category);
    adapter->setItemClick([this](Button* b, int i, ItemList* l) { itemClick(b, i, l); });
    list->setSpace(20);
    list->setAdapter(adapter);
    list->setTag(tag);
    return list;
}

void WomanMakeUpLayer::presentList(ItemList* list) {
    if (_currentList) _currentList->removeFromParent();
    _currentList = list;
    if (!list) {
        setInput(true);
        return;
    }
    showListView(list);
}

void WomanMakeUpLayer::showListView(ItemList* list) {
    if (!list) return;
    const float overflow = std::max(0.0f, list->getContentSize().width - list->getViewSize().width);
    list->getContainer()->runAction(lace::Sequence::create(
        lace::MoveBy::create(overflow / kPreviewSpeed, Vec2(-overflow, 0)),
        lace::DelayTime::create(kPreviewRest),
        lace::EaseExponentialIn::create(lace::MoveBy::create(kPreviewBack, Vec2(overflow, 0))),
        lace::CallFunc::create([] { setInput(true); })));
}

void WomanMakeUpLayer::initMakeUpList() {
    _categoryIcons = {"blushes.png", "eyeliner.png", "eyeshadow_h.png", "lips.png", "masecura.png"};
    _selectedIcons = {"blushes_h.png", "eyeliner_h.png", "eyeshadow.png", "lips_h.png",
                      "masecura_h.png"};
    _toolPictures = {"blushes_use.png", "eyeliner_use.png", "eyeshadow_use.png",
                     "famale face/lips/uselip_0.png", "masecura_use.png"};
    _toolAnchors = {Vec2(0.7885f, 0.2579f), Vec2(0.8343f, 0.2273f), Vec2(0.6863f, 0.3269f),
                    Vec2(0.6556f, 0.3185f), Vec2(0.8722f, 0.4000f)};
    _toolTips = {Vec2(0.2885f, 0.7107f), Vec2(0.0994f, 0.9000f), Vec2(0.1176f, 0.9231f),
                 Vec2(0.2111f, 0.8741f), Vec2(0.1322f, 0.8923f)};

    if (ItemList* bar = ItemList::create(768, 244)) {
        bar->setAnchorPoint(Vec2(0.5f, 0.5f));
        setPosition(bar, 2956, 178);
        bar->setMarginRight(20);
        _toolsLayer->addChild(bar);
        bar->setDirection(lace::ScrollView::Direction::HORIZONTAL);
        ItemAdapter* adapter = ItemAdapter::create(_categoryIcons);
        adapter->setItemClick([this](Button* b, int i, ItemList* l) { itemClick(b, i, l); });
        bar->setSpace(20);
        bar->setAdapter(adapter);
        bar->setTag(kCategoryList);
    }
    _toolsLayer->runAction(lace::Sequence::create(lace::MoveBy::create(kToolsSlide, Vec2(-768, 0)),
                                                  lace::CallFunc::create([] {
                                                      setInput(true);
                                                      showNext(true);
                                                  })));
}

void WomanMakeUpLayer::makeRinseShower() {
    _rinseShower = MoveSprite::create("shower_use.png");
    if (!_rinseShower) {
        // Nothing to rinse with: the masks come off by themselves.
        lace::log("WomanMakeUpLayer: no rinse shower; the masks peel off at once");
        startPeel();
        return;
    }
    _rinseShower->setTag(kRinseShower);
    _rinseShower->setAnchorPoint(Vec2(0.2722f, 0.7759f));
    _rinseShower->setTargetAnPoint(Vec2(0.0534f, 0.9088f));
    _rinseShower->setMoveType(MoveInRect);
    _rinseShower->setRect(_washArea);
    _rinseShower->setOnClickListener(this);
    setPosition(_rinseShower, 884.3f, 429.8f);
    addChild(_rinseShower, 10);
    _rinseShower->savePosition();
    _rinseShower->runAction(
        lace::EaseExponentialOut::create(lace::MoveBy::create(0.5f, Vec2(-200, 0))));
}

void WomanMakeUpLayer::startPeel() {
    if (_rinseShower) {
        _rinseShower->setEnable(false);
        _rinseShower->setOnClickListener(nullptr);
        _rinseShower->removeChildByTag(kWater, true);
        _rinseShower->runAction(
            lace::EaseExponentialIn::create(lace::MoveBy::create(0.8f, Vec2(600, 0))));
    }
    SoundPlayer::getInstance().stopAllEffect();
    setInput(false);
    _maskGrid->runAction(lace::Sequence::create(
        lace::DelayTime::create(1.2f), lace::CallFunc::create([this] {
            showPicture(_head, pictureName("famale face/head%d_1.png", couple()));
        }),
        lace::PageTurn3D::create(0.5f, Size(20, 20)), lace::CallFunc::create([this] {
            stageSucceeded();
            setInput(true);
        })));
}

// --- the lists ------------------------------------------------------------------------------

void WomanMakeUpLayer::itemClick(Button* button, int index, ItemList* list) {
    if (!list) return;
    switch (list->getTag()) {
        case kMaskList:
            pickMask(index);
            break;
        case kEyeMaskList:
            pickEyeMask(index);
            break;
        case kCategoryList:
            pickCategory(button, index, list);
            break;
        case kColourList:
            pickColour(index);
            break;
        default:
            break;
    }
}

void WomanMakeUpLayer::pickMask(int index) {
    if (!_maskBrush) {
        _maskBrush = MoveSprite::create("mask/mask_use.png");
        if (_maskBrush) {
            _maskBrush->setTag(kMaskBrush);
            _maskBrush->setOnClickListener(this);
            _maskBrush->setTargetAnPoint(Vec2(0.1776f, 0.7697f));
            _maskBrush->setMoveType(MoveFree);
            addChild(_maskBrush, 1);
        }
    }
    if (_maskBrush) {
        _maskBrush->setEnable(true);
        _maskBrush->stopAllActions();
        _maskBrush->setPosition(bottomPoint(868, 400));
        _maskBrush->runAction(
            lace::EaseExponentialOut::create(lace::MoveTo::create(0.5f, bottomPoint(384, 400))));
    }
    const std::string mask = pictureName("mask/mask%d%d.png", couple(), index);
    if (_maskCanvas) {
        _maskCanvas->resetCanvas();
        _maskCanvas->useTarget(mask);
    } else {
        _maskCanvas = CoverageSprite::create(308, 383);
        if (_maskCanvas) {
            _maskCanvas->useTarget(mask);
            setPosition(_maskCanvas, 391, 553.5f + 10.0f * (1 - couple()));
            _maskGrid->addChild(_maskCanvas, 0);
            _maskCanvas->useBrush("hole_stencimiddle.png", Scribble::BrushPaint);
        }
        if (_maskBrush) _maskBrush->setEnable(true);
    }
    showNext(false);
    if (!_maskBrush || !_maskCanvas) {
        lace::log("WomanMakeUpLayer: no mask brush or mask canvas; the mask is passed");
        stageSucceeded();
    }
}

void WomanMakeUpLayer::pickEyeMask(int index) {
    const std::string file = pictureName("mask/eyemask%d.png", index);
    lace::Sprite* picture = SpriteHelper::spriteCreateWithNoCache(file.c_str());
    if (!_eyeMask) {
        _eyeMask = picture;
        if (_eyeMask) _maskGrid->addChild(_eyeMask, 1);
        // Even without the picture the stage is done: the choice was made.
        showNext(true);
    } else if (picture) {
        _eyeMask->setSpriteFrame(picture->getSpriteFrame());
    }
    if (!_eyeMask) return;
    _eyeMask->stopAllActions();
    setPosition(_eyeMask, 908, 590);
    const float x = VisibleRect::getRealPoint(413.5f - 15.0f * (1 - couple()), 590).x;
    _eyeMask->runAction(lace::EaseExponentialOut::create(
        lace::MoveTo::create(0.5f, Vec2(x, _eyeMask->getPositionY()))));
}

Button* WomanMakeUpLayer::categoryButton(ItemList* list, int index) const {
    if (!list) return nullptr;
    // By tag, not by place: an icon that could not be made leaves no button.
    for (const auto& b : list->getButtons())
        if (b->getTag() == index) return b.get();
    return nullptr;
}

ItemList* WomanMakeUpLayer::getCategoryList() const {
    if (!_toolsLayer) return nullptr;
    for (lace::Node* c : _toolsLayer->getChildren())
        if (auto* list = dynamic_cast<ItemList*>(c); list && list->getTag() == kCategoryList)
            return list;
    return nullptr;
}

void WomanMakeUpLayer::pickCategory(Button* /*button*/, int index, ItemList* list) {
    if (index < 0 || index >= kCategoryCount) return;
    if (index == _currentCategory) {
        showCataGriList();
        return;
    }
    if (_currentCategory >= 0)
        showPicture(categoryButton(list, _currentCategory), _categoryIcons[_currentCategory]);
    _currentCategory = index;
    showPicture(categoryButton(list, index), _selectedIcons[index]);

    CategoryAdapter* adapter = CategoryAdapter::create(index + kMakeupToolFirst);
    adapter->setItemClick([this](Button* b, int i, ItemList* l) { itemClick(b, i, l); });
    if (_colourList) {
        _colourList->changeAdapter(adapter);
    } else if (_colourPanel) {
        _colourList = ItemList::create(135, 613);
        if (_colourList) {
            _colourList->setTag(kColourList);
            _colourList->setAnchorPoint(Vec2(0.5f, 0.5f));
            _colourList->setPosition(134.5f, 358.5f);
            _colourList->setDirection(lace::ScrollView::Direction::VERTICAL);
            _colourList->setSpace(20);
            _colourList->setMarginBottom(20);
            _colourList->setAdapter(adapter);
            _colourPanel->addChild(_colourList);
        }
    }
    showCataGriList();
    initMakeUpTool(index + kMakeupToolFirst, 0);
    initSNode(index + kMakeupToolFirst, 0);
}

void WomanMakeUpLayer::pickColour(int index) {
    hideCataGriList();
    initSNode(_currentCategory + kMakeupToolFirst, index);
    if (_currentCategory == kLipstick)
        showPicture(_makeupTool, pictureName("famale face/lips/uselip_%d.png", index));
}

void WomanMakeUpLayer::showCataGriList() {
    if (!_colourPanel) return;
    const Vec2 out = VisibleRect::getRealPoint(80, 226, false, false, true);
    if (_colourPanel->getPositionX() < out.x)
        _colourPanel->runAction(lace::EaseExponentialOut::create(lace::MoveTo::create(0.3f, out)));
}

void WomanMakeUpLayer::hideCataGriList() {
    if (!_colourPanel) return;
    if (_colourPanel->getPositionX() > VisibleRect::getRealPoint(-80, 226, false, false, true).x)
        _colourPanel->runAction(lace::EaseExponentialIn::create(lace::MoveTo::create(
            0.3f, VisibleRect::getRealPoint(-118, 226, false, false, true))));
}

// --- makeup ---------------------------------------------------------------------------------

void WomanMakeUpLayer::initMakeUpTool(int tag, int colour) {
    if (_makeupTool) {
        _makeupTool->removeFromParentAndCleanup(true);
        _makeupTool = nullptr;
    }
    const int c = tag - kMakeupToolFirst;
    if (c < 0 || c >= kCategoryCount || c >= static_cast<int>(_toolPictures.size())) return;
    const std::string file =
        c == kLipstick ? pictureName("famale face/lips/uselip_%d.png", colour) : _toolPictures[c];
    MoveSprite* tool = MoveSprite::create(file);
    if (!tool) {
        lace::log("WomanMakeUpLayer: no tool %s", file.c_str());
        return;
    }
    tool->setTag(tag);
    tool->setSwallowTouches(true);
    tool->setOnClickListener(this);
    tool->setAnchorPoint(_toolAnchors[c]);
    tool->setTargetAnPoint(_toolTips[c]);
    addChild(tool, 60);
    tool->setEnable(false);
    VisibleRect::setPosition(tool, 868, 400, false, true, false, true);
    tool->runAction(lace::Sequence::create(
        lace::EaseExponentialOut::create(lace::MoveTo::create(0.4f, bottomPoint(384, 400))),
        lace::CallFunc::create([tool] { tool->setEnable(true); })));
    _makeupTool = tool;
}

ScribbleNode*& WomanMakeUpLayer::canvasOf(int tag) {
    switch (tag - kMakeupToolFirst) {
        case kBlusher:
            return _blusherCanvas;
        case kEyeliner:
            return _eyelinerCanvas;
        case kEyeShadow:
            return _eyeShadowCanvas;
        case kLipstick:
            return _lipsCanvas;
        default:
            return _lashesCanvas;
    }
}

ScribbleNode* WomanMakeUpLayer::getMakeupCanvas(int tag) const {
    if (tag < kMakeupToolFirst || tag >= kMakeupToolFirst + kCategoryCount) return nullptr;
    return const_cast<WomanMakeUpLayer*>(this)->canvasOf(tag);
}

void WomanMakeUpLayer::initSNode(int tag, int colour) {
    const int c = tag - kMakeupToolFirst;
    if (c < 0 || c >= kCategoryCount) return;
    const CanvasInfo& info = kCanvases[c];
    ScribbleNode*& canvas = canvasOf(tag);
    if (canvas) {
        canvas->resetCanvas();
    } else {
        canvas = ScribbleNode::create(info.width, info.height);
        if (!canvas) return;
        const Vec2 centre = c == kBlusher    ? GameData::getBlusherPosition()
                            : c == kLipstick ? GameData::getLipsPosition()
                                             : GameData::getEyeDecorationPosition();
        canvas->setPosition(
            _faceLayer->convertToNodeSpace(convertToWorldSpace(bottomPoint(centre.x, centre.y))));
        _faceLayer->addChild(canvas, info.z);
    }
    const int k = couple();
    std::string target;
    switch (c) {
        case kBlusher:
            target = pictureName("famale face/blusher/blusher%d_%d.png", k, colour);
            break;
        case kEyeliner:
            target = eyePicture("eyeline", k, colour);
            break;
        case kEyeShadow:
            target = eyePicture("eyeshadow", k, colour);
            break;
        case kMascara:
            target = eyePicture("eyelash", k, colour);
            break;
        default:
            break;
    }
    if (c == kLipstick) {
        useLipColour(colour);
    } else if (!canvas->useTarget(target, info.target)) {
        lace::log("WomanMakeUpLayer: no makeup picture %s", target.c_str());
    }
    canvas->useBrush("hole_stencimiddle.png", Scribble::BrushPaint);
}

lace::Image* WomanMakeUpLayer::lipBase(int which) {
    if (_lipBases[which]) return _lipBases[which].get();
    const std::string file = pictureName("famale face/lips/lip%d_%d.png", couple(), which);
    lace::RefPtr<lace::Image> decoded(new lace::Image());
    decoded->release();
    if (!decoded->initWithImageFile(file)) {
        lace::log("WomanMakeUpLayer: no lip base %s", file.c_str());
        return nullptr;
    }
    // The colour table was made for the picture's own (straight) colours.
    std::vector<unsigned char> straight(decoded->getData(),
                                        decoded->getData() + decoded->getDataLen());
    if (decoded->hasPremultipliedAlpha())
        lace::Image::unpremultiplyPixels(straight.data(), straight.size() / 4);
    lace::RefPtr<lace::Image> base(new lace::Image());
    base->release();
    if (!base->initWithRawData(straight.data(), decoded->getWidth(), decoded->getHeight(), false))
        return nullptr;
    _lipBases[which] = base;
    return base.get();
}

void WomanMakeUpLayer::useLipColour(int colour) {
    if (!_lipsCanvas) return;
    const Vec2 at = kCanvases[kLipstick].target;
    const std::string name = pictureName("famale face/lips/lip%d_%d.png", couple(), colour);
    if (_lipsCanvas->isHasTarget(name)) {
        _lipsCanvas->useTarget(nullptr, name, at);
        return;
    }
    lace::Image* base = lipBase(colour <= 7 ? 0 : 1);
    if (!base) return;
    lace::Image* coloured = base;
    char key[16];
    std::snprintf(key, sizeof key, "lip%d", colour);
    auto found = _lipColours.find(key);
    if (found != _lipColours.end() && found->second.getType() == lace::Value::Type::VECTOR &&
        found->second.asValueVector().size() >= 3) {
        const lace::ValueVector& hsb = found->second.asValueVector();
        coloured = _recolourer.imageWithHSB(base, hsb[0].asInt(), hsb[1].asInt(), hsb[2].asInt());
        ++_lipRecolours;
        if (!coloured) coloured = base;
    } else {
        lace::log("WomanMakeUpLayer: no colour %s in lipsHSV.plist; the base picture is used", key);
    }
    std::vector<unsigned char> bytes(coloured->getData(),
                                     coloured->getData() + coloured->getDataLen());
    lace::Image::premultiplyPixels(bytes.data(), bytes.size() / 4);
    lace::RefPtr<lace::Image> picture(new lace::Image());
    picture->release();
    if (!picture->initWithRawData(bytes.data(), coloured->getWidth(), coloured->getHeight(), true))
        return;
    lace::Texture2D* texture = lace::Texture2D::createWithImage(picture.get());
    lace::Sprite* sprite = texture ? lace::Sprite::createWithTexture(texture) : nullptr;
    if (sprite) _lipsCanvas->useTarget(sprite, name, at);
}

// --- the face snapshot ------------------------------------------------------------------------

void WomanMakeUpLayer::keepFace() {
    const Vec2 placed = _faceLayer->getPosition();
    _faceLayer->setPosition(0, 0);
    lace::RenderTexture* face = FigurePicture::render(_faceLayer, kFaceWidth, kFaceHeight);
    GameData::setFacePicture(face);
    _faceLayer->setPosition(placed);
}

// --- what is on screen ------------------------------------------------------------------------

bool WomanMakeUpLayer::isSliding() const {
    auto moving = [](const lace::Node* n) { return n && n->getNumberOfRunningActions() > 0; };
    return moving(_toolsLayer) || (_currentList && moving(_currentList->getContainer())) ||
           moving(_colourPanel) || moving(_makeupTool) || moving(_maskBrush) ||
           moving(_rinseShower) || moving(_eyeMask) || moving(_eyeMaskList);
}

Button* WomanMakeUpLayer::getNextButton() const {
    StepHost* h = host();
    return h ? h->getNextBtn() : nullptr;
}
