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
#include "makeup/BrideMakeupLayout.h"
#include "items/ScribbleNode.h"
#include "widgets/Button.h"
#include "widgets/CategoryAdapter.h"
#include "widgets/MoveSprite.h"
#include "widgets/ItemAdapter.h"
#include "widgets/ItemList.h"

using lace::Rect;
using lace::Size;
using lace::Vec2;

namespace layout = BrideMakeupLayout;
namespace Clean = BrideMakeupLayout::Clean;
namespace Mask = BrideMakeupLayout::Mask;
namespace EyeMask = BrideMakeupLayout::EyeMask;
namespace Rinse = BrideMakeupLayout::Rinse;
namespace Paint = BrideMakeupLayout::Paint;
using layout::kFigure;

namespace {

constexpr int kNextTag = StepHost::kNextButtonTag;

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

const char* const kLoopSounds[layout::kCategoryCount] = {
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
        setPosition(_neck, kFigure.x, kFigure.y);
        addChild(_neck, layout::kFaceZ);
    }
    _faceLayer = lace::LayerColor::create(lace::Color4B(0, 0, 0, 0), layout::kFaceWidth,
                                          layout::kFaceHeight);
    _faceLayer->setIgnoreAnchorPointForPosition(true);
    setPosition(_faceLayer, layout::kFaceCorner.x, layout::kFaceCorner.y);
    addChild(_faceLayer, layout::kFaceZ);
    _head = lace::Sprite::create(pictureName("famale face/head%d_0.png", c));
    if (_head) {
        setPosition(_head, kFigure.x, kFigure.y);
        _head->setPosition(
            _faceLayer->convertToNodeSpace(convertToWorldSpace(_head->getPosition())));
        _faceLayer->addChild(_head, 0);
    }
    _dirtCanvas = CoverageSprite::create(layout::kPadWidth, layout::kPadHeight);
    if (_dirtCanvas) {
        setPosition(_dirtCanvas, Clean::kDirt.x, Clean::kDirt.y);
        addChild(_dirtCanvas, Clean::kDirtZ);
        prepareDirt();
    }
    _hair = lace::Sprite::create(pictureName("famale face/hair%d_0.png", c));
    if (_hair) {
        setPosition(_hair, kFigure.x, kFigure.y);
        addChild(_hair, layout::kHairZ);
    }
    _maskGrid = lace::NodeGrid::create();
    addChild(_maskGrid, layout::kMaskGridZ);
    _toolsLayer = lace::Layer::create();
    _toolsLayer->setIgnoreAnchorPointForPosition(true);
    _toolsLayer->setPosition(0, 0);
    addChild(_toolsLayer, layout::kToolsZ);
    buildTools();

    _colourPanel = lace::Sprite::create("frame.png");
    if (_colourPanel) {
        _colourPanel->setAnchorPoint(Paint::kPanelAnchor);
        VisibleRect::setPosition(_colourPanel, Paint::kPanel.x, Paint::kPanel.y, false, false, true,
                                 false);
        addChild(_colourPanel, Paint::kPanelZ);
    }
    _lipColours = lace::FileUtils::getInstance()->getValueMapFromFile("lipsHSV.plist");
    if (_lipColours.empty())
        lace::log("WomanMakeUpLayer: no lip colours in lipsHSV.plist; the lips keep their base");

    if (lace::ParticleSystemQuad* bubbles = lace::ParticleSystemQuad::create("bigBuble2.plist")) {
        if (lace::Texture2D* t = lace::TextureCache::getInstance()->addImage("faceBuble.png"))
            bubbles->setTexture(t);
        bubbles->stopSystem();
        setPosition(bubbles, Clean::kFoam.x, Clean::kFoam.y);
        addChild(bubbles, Clean::kFoamZ);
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
        setPosition(_headband, Clean::kHeadband.x, Clean::kHeadband.y);
        _headband->setTag(layout::kHeadband);
        _headband->setMoveType(MoveBackOutside);
        _headband->setRect(_hair ? _hair->getBoundingBox() : _faceLayer->getBoundingBox());
        _headband->savePosition();
        _headband->setOnClickListener(this);
        _toolsLayer->addChild(_headband, Clean::kToolZ);
        _headband->runAction(_hintWiggle.get());
    }
    _cleanerHolder = lace::Sprite::create("cleaner_h.png");
    if (_cleanerHolder) {
        setPosition(_cleanerHolder, Clean::kCleaner.x, Clean::kCleaner.y);
        _toolsLayer->addChild(_cleanerHolder, Clean::kHolderZ);
    }
    Vec2 cleanerAt = bottomPoint(Clean::kCleaner.x, Clean::kCleaner.y);
    _cleaner = MoveSprite::create("cleaner.png");
    if (_cleaner) {
        setPosition(_cleaner, Clean::kCleaner.x, Clean::kCleaner.y);
        cleanerAt = _cleaner->getPosition();
    }
    const Vec2 areaAt = cleanerAt + Clean::kBubbleAreaOffset;
    _bubbleArea = Rect(areaAt, Clean::kBubbleArea);
    _washArea = Rect(areaAt, Clean::kWashArea);
    if (_cleaner) {
        _cleaner->setTag(layout::kCleaner);
        _cleaner->setMoveType(MoveFree);
        _cleaner->setRect(_bubbleArea);
        _cleaner->savePosition();
        _cleaner->setOnClickListener(this);
        _toolsLayer->addChild(_cleaner, Clean::kToolZ);
        _cleaner->setEnable(false);
    }
    _shower = MoveSprite::create("shower.png");
    if (_shower) {
        _shower->setTag(layout::kShower);
        _shower->setAnchorPoint(Clean::kShowerAnchor);
        _shower->setTargetAnPoint(Clean::kShowerTip);
        _shower->setMoveType(MoveInRect);
        _shower->setRect(_washArea);
        setPosition(_shower, Clean::kShower.x, Clean::kShower.y);
        _shower->savePosition();
        _shower->setOnClickListener(this);
        _toolsLayer->addChild(_shower, Clean::kShowerZ);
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
    water->setPosition(Clean::kWater);
    if (lace::Sprite* drop = lace::Sprite::create("bath_water.png"))
        water->setDisplayFrame(drop->getSpriteFrame());
    water->setTag(layout::kWaterTag);
    shower->addChild(water, Clean::kWaterZ);
}

void WomanMakeUpLayer::touchMove(Button* /*button*/, int tag, lace::Touch* touch) {
    const Vec2 location = touch->getLocation();
    switch (tag) {
        case kCleaner: {
            if (_dirtCanvas) _dirtCanvas->paint(touch->getPreviousLocation(), location);
            if (!_cleaner || !_cleaner->isInLimitRect()) break;
            if (_bubbleParticles && !_bubbleParticles->isActive()) _bubbleParticles->resetSystem();
            const Vec2 at = convertToNodeSpace(location);
            const lace::Size box = Clean::kBubbleBox;
            const bool onABubble =
                std::any_of(_bubbles.begin(), _bubbles.end(), [&](const auto& b) {
                    const Vec2& p = b->getPosition();
                    return Rect(p.x - box.width / 2, p.y - box.height / 2, box.width, box.height)
                        .containsPoint(at);
                });
            if (!onABubble) makeBubble(at);
            break;
        }
        case kShower:
            if (_shower) washBubbles(tipAt(_shower, location) - Clean::kWashOffset);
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
            if (_rinseCount > Rinse::kMoves - 1) startPeel();
            break;
        default:
            if (tag >= kMakeupToolFirst && tag < kMakeupToolFirst + layout::kCategoryCount) {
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
                    lace::DelayTime::create(Clean::kCleanerLookBack),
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
            _shower->removeChildByTag(layout::kWaterTag, true);
            _shower->moveBack();
            if (_bubbles.empty() && _dirtCanvas && _dirtCanvas->coveredFraction() < Clean::kCleanBelow) {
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
            if (covered > Mask::kMaskAbove) {
                stageSucceeded();
            } else if (_maskCanvas->getTargetPixelCount() == 0) {
                // A mask without a picture can never be covered: the stage must not stall.
                lace::log("WomanMakeUpLayer: the mask has no picture; the stage is passed");
                stageSucceeded();
            }
            break;
        }
        case kRinseShower:
            if (_rinseShower) _rinseShower->removeChildByTag(layout::kWaterTag, true);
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
        animation->setDelayPerUnit(Clean::kBubbleFrame);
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
            lace::Sequence::create(lace::FadeTo::create(Clean::kBubbleFade, 0), lace::RemoveSelf::create()));
        it = _bubbles.erase(it);
    }
}

void WomanMakeUpLayer::stageSucceeded() {
    if (lace::ParticleSystemQuad* stars = lace::ParticleSystemQuad::create("start.plist")) {
        if (lace::Texture2D* t = lace::TextureCache::getInstance()->addImage("starParticle.png"))
            stars->setTexture(t);
        stars->setAutoRemoveOnFinish(true);
        setPosition(stars, layout::kStars.x, layout::kStars.y);
        addChild(stars, layout::kStarsZ);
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
            ItemList* masks =
                makeBottomList(Mask::kListHeight, Mask::kListX, Mask::kListCategory, kMaskList);
            _toolsLayer->runAction(lace::Sequence::create(
                lace::MoveBy::create(layout::kToolsSlide, Vec2(Mask::kToolsBy, 0)),
                lace::CallFunc::create([this, masks] { presentList(masks); })));
            break;
        }
        case 1: {
            if (_maskBrush) {
                const float away =
                    VisibleRect::getPointOfSceneRightUp().x + Mask::kBrushOutPastEdge;
                _maskBrush->runAction(lace::EaseExponentialIn::create(lace::MoveTo::create(
                    Mask::kBrushOut, Vec2(away, _maskBrush->getPositionY()))));
            }
            _eyeMaskList = makeBottomList(EyeMask::kListHeight, EyeMask::kListX,
                                          EyeMask::kListCategory, kEyeMaskList);
            ItemList* eyeMasks = _eyeMaskList;
            _toolsLayer->runAction(lace::Sequence::create(
                lace::MoveBy::create(layout::kToolsSlide, Vec2(EyeMask::kToolsBy, 0)),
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
                    _eyeMaskList->runAction(lace::EaseExponentialIn::create(
                        lace::MoveBy::create(EyeMask::kListOut, Vec2(EyeMask::kListOutBy, 0))));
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
    setPosition(list, x, layout::kListY);
    _toolsLayer->addChild(list);
    list->setDirection(lace::ScrollView::Direction::HORIZONTAL);
    CategoryAdapter* adapter = CategoryAdapter::create(category);
    adapter->setItemClick([this](Button* b, int i, ItemList* l) { itemClick(b, i, l); });
    list->setSpace(layout::kListSpace);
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
        lace::MoveBy::create(overflow / layout::kPreviewSpeed, Vec2(-overflow, 0)),
        lace::DelayTime::create(layout::kPreviewRest),
        lace::EaseExponentialIn::create(
            lace::MoveBy::create(layout::kPreviewBack, Vec2(overflow, 0))),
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

    if (ItemList* bar = ItemList::create(768, Paint::kBarHeight)) {
        bar->setAnchorPoint(Vec2(0.5f, 0.5f));
        setPosition(bar, Paint::kBarX, layout::kListY);
        bar->setMarginRight(Paint::kBarMarginRight);
        _toolsLayer->addChild(bar);
        bar->setDirection(lace::ScrollView::Direction::HORIZONTAL);
        ItemAdapter* adapter = ItemAdapter::create(_categoryIcons);
        adapter->setItemClick([this](Button* b, int i, ItemList* l) { itemClick(b, i, l); });
        bar->setSpace(layout::kListSpace);
        bar->setAdapter(adapter);
        bar->setTag(kCategoryList);
    }
    _toolsLayer->runAction(
        lace::Sequence::create(lace::MoveBy::create(layout::kToolsSlide, Vec2(Paint::kToolsBy, 0)),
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
    _rinseShower->setAnchorPoint(Rinse::kShowerAnchor);
    _rinseShower->setTargetAnPoint(Clean::kShowerTip);
    _rinseShower->setMoveType(MoveInRect);
    _rinseShower->setRect(_washArea);
    _rinseShower->setOnClickListener(this);
    setPosition(_rinseShower, Rinse::kShower.x, Rinse::kShower.y);
    addChild(_rinseShower, Rinse::kShowerZ);
    _rinseShower->savePosition();
    _rinseShower->runAction(
        lace::EaseExponentialOut::create(lace::MoveBy::create(Rinse::kIn, Vec2(Rinse::kInBy, 0))));
}

void WomanMakeUpLayer::startPeel() {
    if (_rinseShower) {
        _rinseShower->setEnable(false);
        _rinseShower->setOnClickListener(nullptr);
        _rinseShower->removeChildByTag(layout::kWaterTag, true);
        _rinseShower->runAction(lace::EaseExponentialIn::create(
            lace::MoveBy::create(Rinse::kOut, Vec2(Rinse::kOutBy, 0))));
    }
    SoundPlayer::getInstance().stopAllEffect();
    setInput(false);
    _maskGrid->runAction(lace::Sequence::create(
        lace::DelayTime::create(Rinse::kPeelAfter), lace::CallFunc::create([this] {
            showPicture(_head, pictureName("famale face/head%d_1.png", couple()));
        }),
        lace::PageTurn3D::create(Rinse::kPeel, Rinse::kPeelGrid), lace::CallFunc::create([this] {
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
            _maskBrush->setTargetAnPoint(Mask::kBrushTip);
            _maskBrush->setMoveType(MoveFree);
            addChild(_maskBrush, Mask::kBrushZ);
        }
    }
    if (_maskBrush) {
        _maskBrush->setEnable(true);
        _maskBrush->stopAllActions();
        _maskBrush->setPosition(bottomPoint(Mask::kBrushFrom.x, Mask::kBrushFrom.y));
        _maskBrush->runAction(lace::EaseExponentialOut::create(lace::MoveTo::create(
            Mask::kBrushIn, bottomPoint(Mask::kBrushAt.x, Mask::kBrushAt.y))));
    }
    const std::string mask = pictureName("mask/mask%d%d.png", couple(), index);
    if (_maskCanvas) {
        _maskCanvas->resetCanvas();
        _maskCanvas->useTarget(mask);
    } else {
        _maskCanvas = CoverageSprite::create(layout::kPadWidth, layout::kPadHeight);
        if (_maskCanvas) {
            _maskCanvas->useTarget(mask);
            const Vec2 at = Mask::mask(couple());
            setPosition(_maskCanvas, at.x, at.y);
            _maskGrid->addChild(_maskCanvas, Mask::kMaskZ);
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
        if (_eyeMask) _maskGrid->addChild(_eyeMask, EyeMask::kEyeMaskZ);
        // Even without the picture the stage is done: the choice was made.
        showNext(true);
    } else if (picture) {
        _eyeMask->setSpriteFrame(picture->getSpriteFrame());
    }
    if (!_eyeMask) return;
    _eyeMask->stopAllActions();
    setPosition(_eyeMask, EyeMask::kFrom.x, EyeMask::kFrom.y);
    const float x = VisibleRect::getRealPoint(EyeMask::eyesX(couple()), EyeMask::kFrom.y).x;
    _eyeMask->runAction(lace::EaseExponentialOut::create(
        lace::MoveTo::create(EyeMask::kIn, Vec2(x, _eyeMask->getPositionY()))));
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
    if (index < 0 || index >= layout::kCategoryCount) return;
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
        _colourList = ItemList::create(Paint::kColourList.width, Paint::kColourList.height);
        if (_colourList) {
            _colourList->setTag(kColourList);
            _colourList->setAnchorPoint(Vec2(0.5f, 0.5f));
            _colourList->setPosition(Paint::kColourListAt);
            _colourList->setDirection(lace::ScrollView::Direction::VERTICAL);
            _colourList->setSpace(layout::kListSpace);
            _colourList->setMarginBottom(Paint::kColourListMarginBottom);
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
    const Vec2 out =
        VisibleRect::getRealPoint(Paint::kPanelOut.x, Paint::kPanelOut.y, false, false, true);
    if (_colourPanel->getPositionX() < out.x)
        _colourPanel->runAction(
            lace::EaseExponentialOut::create(lace::MoveTo::create(Paint::kPanelMove, out)));
}

void WomanMakeUpLayer::hideCataGriList() {
    if (!_colourPanel) return;
    const Vec2 in =
        VisibleRect::getRealPoint(Paint::kPanelInBelow.x, Paint::kPanelInBelow.y, false, false, true);
    if (_colourPanel->getPositionX() > in.x)
        _colourPanel->runAction(lace::EaseExponentialIn::create(lace::MoveTo::create(
            Paint::kPanelMove, VisibleRect::getRealPoint(Paint::kPanelHidden.x, Paint::kPanelHidden.y,
                                                         false, false, true))));
}

// --- makeup ---------------------------------------------------------------------------------

void WomanMakeUpLayer::initMakeUpTool(int tag, int colour) {
    if (_makeupTool) {
        _makeupTool->removeFromParentAndCleanup(true);
        _makeupTool = nullptr;
    }
    const int c = tag - kMakeupToolFirst;
    if (c < 0 || c >= layout::kCategoryCount || c >= static_cast<int>(_toolPictures.size())) return;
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
    addChild(tool, Paint::kToolZ);
    tool->setEnable(false);
    VisibleRect::setPosition(tool, Paint::kToolFrom.x, Paint::kToolFrom.y, false, true, false, true);
    tool->runAction(lace::Sequence::create(
        lace::EaseExponentialOut::create(
            lace::MoveTo::create(Paint::kToolIn, bottomPoint(Paint::kToolAt.x, Paint::kToolAt.y))),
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
    if (tag < kMakeupToolFirst || tag >= kMakeupToolFirst + layout::kCategoryCount) return nullptr;
    return const_cast<WomanMakeUpLayer*>(this)->canvasOf(tag);
}

void WomanMakeUpLayer::initSNode(int tag, int colour) {
    const int c = tag - kMakeupToolFirst;
    if (c < 0 || c >= layout::kCategoryCount) return;
    const Paint::Canvas& info = Paint::kCanvases[c];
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
    const Vec2 at = Paint::kCanvases[kLipstick].target;
    const std::string name = pictureName("famale face/lips/lip%d_%d.png", couple(), colour);
    if (_lipsCanvas->isHasTarget(name)) {
        _lipsCanvas->useTarget(nullptr, name, at);
        return;
    }
    lace::Image* base = lipBase(colour <= Paint::kLastOnFirstLipBase ? 0 : 1);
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
    lace::RenderTexture* face =
        FigurePicture::render(_faceLayer, layout::kFaceWidth, layout::kFaceHeight);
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
