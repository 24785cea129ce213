/*
 * Washes the face in two passes: the cleaner erases dirt from a scribble canvas and drops bubbles,
 * then the shower takes the bubbles off. The add methods build the nodes, and since any of them
 * can fail to load, the touch handlers test for null. Dragging does the work in touchMove, while
 * lifting the shower in touchUp checks _bubbles and _dirt and ends the stage. The headband, dirt
 * and foam pointers are set to null when their nodes are removed, so a null also means that step
 * is over.
 */
#include "makeup/CleanStage.h"

#include <algorithm>

#include "MakeUpLayer.h"
#include "framework/PictureName.h"
#include "items/CoverageSprite.h"
#include "makeup/BrideMakeupLayout.h"
#include "widgets/MoveSprite.h"

namespace layout = BrideMakeupLayout;
namespace Clean = BrideMakeupLayout::Clean;
using lace::Rect;
using lace::Vec2;
using makeup::couple;
using makeup::showPicture;

CleanStage::CleanStage(MakeupStudio& studio, MakeupStageHost& host) : MakeupStage(studio, host) {}

CleanStage::~CleanStage() = default;

bool CleanStage::hasTool(int tag) const {
    return tag == layout::kCleaner || tag == layout::kHeadband || tag == layout::kShower;
}

// Null for a known tag too, when the picture failed to load or the headband has already been put
// on.
MoveSprite* CleanStage::tool(int tag) const {
    switch (tag) {
        case layout::kHeadband:
            return _headband;
        case layout::kCleaner:
            return _cleaner;
        case layout::kShower:
            return _shower;
        default:
            return nullptr;
    }
}

ScribbleNode* CleanStage::canvas(int tag) const {
    return tag == layout::kCleaner ? _dirt : nullptr;
}

// The && binds before the ?, so any other tag, or a dirt canvas that is already gone, gives 0.
float CleanStage::covered(int tag) const {
    return tag == layout::kCleaner && _dirt ? _dirt->coveredFraction() : 0;
}

// The headband's area is the limit set in addTools and turns empty once the headband is on. The
// shower reports the smaller job, where the bubbles may be, not the wash area it can move in.
Rect CleanStage::area(int tag) const {
    if (tag == layout::kHeadband && _headband) return _headband->getRect();
    if (tag == layout::kShower) return _bubbleArea;
    return {};
}

// Fills the canvas with the dirt picture first and only then switches to the erasing brush, so the
// covered fraction starts from a dirty face and falls as the cleaner is dragged.
void CleanStage::addDirt() {
    _dirt = CoverageSprite::create(layout::kPadWidth, layout::kPadHeight);
    if (!_dirt) return;
    MakeUpLayer::setPosition(_dirt, Clean::kDirt.x, Clean::kDirt.y);
    _studio.screen->addChild(_dirt, Clean::kDirtZ);
    const std::string dirt = pictureName("famale face/dirty%d.png", couple());
    if (!_dirt->useTarget(dirt)) {
        // No dirt to wash off: the face counts as clean once the bubbles are gone.
        lace::log("WomanMakeUpLayer: no dirt picture %s", dirt.c_str());
        return;
    }
    // One stamp of the dirt picture itself covers the canvas with it.
    if (_dirt->useBrush(dirt, Scribble::BrushPaint))
        _dirt->paint(_studio.screen->convertToWorldSpace(_dirt->getPosition()));
    if (!_dirt->useTarget(dirt)) return;
    if (!_dirt->useBrush("hole_stencil.png", Scribble::BrushErase))
        lace::log("WomanMakeUpLayer: no washing stencil; the dirt cannot be washed off");
}

// Builds the tools in an order that matters: the cleaner's place gives both the bubble area and
// the shared wash area, which the cleaner and the shower then take as limits. Both tools start
// disabled and are freed when the headband lands on the hair.
void CleanStage::addTools() {
    lace::Layer* tools = _studio.tools;
    _headband = MoveSprite::create("headband.png");
    if (_headband) {
        MakeUpLayer::setPosition(_headband, Clean::kHeadband.x, Clean::kHeadband.y);
        _headband->setTag(layout::kHeadband);
        _headband->setMoveType(MoveBackOutside);
        // The box is read once, here, so the hair or the face must already be in place. Without a
        // hair picture the headband may be dropped anywhere on the face.
        _headband->setRect(_studio.hair ? _studio.hair->getBoundingBox()
                                        : _studio.face->getBoundingBox());
        _headband->savePosition();
        _headband->setOnClickListener(_studio.listener);
        tools->addChild(_headband, Clean::kToolZ);
        _wiggle.start(_headband);
    }
    _holder = lace::Sprite::create("cleaner_h.png");
    if (_holder) {
        MakeUpLayer::setPosition(_holder, Clean::kCleaner.x, Clean::kCleaner.y);
        tools->addChild(_holder, Clean::kHolderZ);
    }
    // A fallback from the same layout point, so the two areas are still set when the cleaner's
    // picture is missing.
    Vec2 cleanerAt = makeup::bottomPoint(Clean::kCleaner.x, Clean::kCleaner.y);
    _cleaner = MoveSprite::create("cleaner.png");
    if (_cleaner) {
        MakeUpLayer::setPosition(_cleaner, Clean::kCleaner.x, Clean::kCleaner.y);
        cleanerAt = _cleaner->getPosition();
    }
    const Vec2 areaAt = cleanerAt + Clean::kBubbleAreaOffset;
    _bubbleArea = Rect(areaAt, Clean::kBubbleArea);
    _studio.washArea = Rect(areaAt, Clean::kWashArea);
    if (_cleaner) {
        _cleaner->setTag(layout::kCleaner);
        _cleaner->setMoveType(MoveFree);
        _cleaner->setRect(_bubbleArea);
        _cleaner->savePosition();
        _cleaner->setOnClickListener(_studio.listener);
        tools->addChild(_cleaner, Clean::kToolZ);
        _cleaner->setEnable(false);
    }
    _shower = MoveSprite::create("shower.png");
    if (_shower) {
        _shower->setTag(layout::kShower);
        _shower->setAnchorPoint(Clean::kShowerAnchor);
        _shower->setTargetAnPoint(Clean::kShowerTip);
        _shower->setMoveType(MoveInRect);
        _shower->setRect(_studio.washArea);
        MakeUpLayer::setPosition(_shower, Clean::kShower.x, Clean::kShower.y);
        _shower->savePosition();
        _shower->setOnClickListener(_studio.listener);
        tools->addChild(_shower, Clean::kShowerZ);
        _shower->setEnable(false);
    }
    // Putting the headband on is what enables the other tools, so without one they would stay
    // locked for good.
    if (!_headband) {
        lace::log("WomanMakeUpLayer: no headband; the cleaner and the shower are ready at once");
        if (_cleaner) _cleaner->setEnable(true);
        if (_shower) _shower->setEnable(true);
    }
}

void CleanStage::addFoam() {
    lace::ParticleSystemQuad* foam = lace::ParticleSystemQuad::create("bigBuble2.plist");
    if (!foam) return;
    if (lace::Texture2D* t = lace::TextureCache::getInstance()->addImage("faceBuble.png"))
        foam->setTexture(t);
    // Nothing is emitted until the cleaner is dragged inside its limit: touchMove restarts the
    // system and touchUp stops it again.
    foam->stopSystem();
    MakeUpLayer::setPosition(foam, Clean::kFoam.x, Clean::kFoam.y);
    _studio.screen->addChild(foam, Clean::kFoamZ);
    _foam = foam;
}

void CleanStage::passIfUnwashable() {
    // The nextShown test keeps a repeated call from completing the stage a second time.
    if ((_cleaner && _shower) || _host.nextShown()) return;
    lace::log("WomanMakeUpLayer: no cleaner or shower; the cleaning is skipped");
    if (_dirt) {
        _dirt->removeFromParent();
        _dirt = nullptr;
    }
    _host.stageSucceeded();
}

// Starts the sound and the in-use look of the tool. The cleaner needs no null test because
// showPicture ignores a null sprite, but startWater adds a child to the shower and so must not get
// null.
void CleanStage::touchDown(int tag, lace::Touch* touch) {
    switch (tag) {
        case layout::kCleaner:
            _host.startToolLoop(touch, "blusher_use.mp3");
            showPicture(_cleaner, "cleaner_use.png");
            break;
        case layout::kHeadband:
            if (_headband) _wiggle.stop();
            break;
        case layout::kShower:
            if (!_shower) break;
            _host.startToolLoop(touch, "wash face.mp3");
            showPicture(_shower, "shower_use.png");
            makeup::startWater(_shower);
            break;
        default:
            break;
    }
}

// Dragging the cleaner erases dirt and leaves bubbles; dragging the shower removes the bubbles
// under its water.
void CleanStage::touchMove(int tag, lace::Touch* touch) {
    const Vec2 location = touch->getLocation();
    switch (tag) {
        case layout::kCleaner: {
            // The finger itself erases, not a tip.
            if (_dirt) _dirt->paint(touch->getPreviousLocation(), location);
            // Erasing comes before this test, so dirt goes wherever the finger passes, while foam
            // and bubbles need the cleaner to be within its limit.
            if (!_cleaner || !_cleaner->isInLimitRect()) break;
            if (_foam && !_foam->isActive()) _foam->resetSystem();
            const Vec2 at = _studio.screen->convertToNodeSpace(location);
            const lace::Size box = Clean::kBubbleBox;
            // Keeps bubbles from piling up under a slow finger. The box is centred on each bubble:
            // if it were 40 wide, a bubble at x 100 would block new ones from x 80 to 120.
            const bool onABubble =
                std::any_of(_bubbles.begin(), _bubbles.end(), [&](const auto& b) {
                    const Vec2& p = b->getPosition();
                    return Rect(p.x - box.width / 2, p.y - box.height / 2, box.width, box.height)
                        .containsPoint(at);
                });
            if (!onABubble && onTheFace(at)) makeBubble(at);
            break;
        }
        case layout::kShower:
            // The water lands away from the shower's tip, so the point tested is the tip shifted
            // by the wash offset, in scene coordinates.
            if (_shower) washBubbles(makeup::tipAt(_shower, location) - Clean::kWashOffset);
            break;
        default:
            break;
    }
}

void CleanStage::touchUp(int tag, lace::Touch* /*touch*/) {
    switch (tag) {
        case layout::kCleaner:
            if (_foam) _foam->stopSystem();
            if (_cleaner) {
                _cleaner->moveBack();
                MoveSprite* cleaner = _cleaner;
                // The used look stays on for a moment while the cleaner travels back. The action
                // runs on the cleaner itself, so the captured pointer is used only while that
                // sprite exists.
                _cleaner->runAction(lace::Sequence::create(
                    lace::DelayTime::create(Clean::kCleanerLookBack),
                    lace::CallFunc::create([cleaner] { showPicture(cleaner, "cleaner.png"); })));
            }
            break;
        case layout::kHeadband:
            if (_headband && _headband->isInLimitRect()) {
                // The hair picture with the headband on takes the headband's place.
                showPicture(_studio.hair, pictureName("famale face/hair%d_1.png", couple()));
                MoveSprite* headband = _headband;
                // Cleared before the removal, so the member never points at a removed node and the
                // wiggle below is not started again. A headband dropped outside its limit keeps
                // its pointer and goes on wiggling.
                _headband = nullptr;
                _studio.tools->removeChild(headband, true);
                if (_shower) _shower->setEnable(true);
                if (_cleaner) _cleaner->setEnable(true);
            }
            if (_headband) _wiggle.start(_headband);
            break;
        case layout::kShower:
            if (!_shower) break;
            showPicture(_shower, "shower.png");
            makeup::stopWater(_shower);
            _shower->moveBack();
            // Bubbles leave the list when their fade begins, so this can pass while the last ones
            // are still fading. Since washed() clears _dirt, a later lift of the shower cannot
            // complete the stage again.
            if (_bubbles.empty() && _dirt && _dirt->coveredFraction() < Clean::kCleanBelow) washed();
            break;
        default:
            break;
    }
}

// Needs a non-null _dirt, which its caller has tested.
void CleanStage::washed() {
    // What dirt is left vanishes with the last bubble.
    _dirt->removeFromParent();
    _dirt = nullptr;
    _host.stageSucceeded();
}

// The list keeps its references, so the bubbles outlive their removal from the screen. Clearing
// _foam makes the null tests in the touch handlers skip it from then on.
void CleanStage::leave() {
    for (const auto& bubble : _bubbles)
        bubble->removeFromParent();
    if (_foam) {
        _foam->removeFromParent();
        _foam = nullptr;
    }
}

bool CleanStage::onTheFace(const Vec2& at) const {
    // The foam stays on the face: puffs are centred inside the oval of the dirt's pad, a puff's
    // half width in from its edge, so none spills over the hair or the neck.
    const Vec2 centre = makeup::bottomPoint(Clean::kDirt.x, Clean::kDirt.y);
    // Each offset is divided by the oval's half axis, so the edge lies where the squares add up to
    // 1. Halfway out on both axes gives 0.25 + 0.25 = 0.5, inside; 0.8 on both gives 1.28,
    // outside, though a rectangle would accept it.
    const float dx = (at.x - centre.x) / (layout::kPadWidth / 2.0f - Clean::kFoamInset),
                dy = (at.y - centre.y) / (layout::kPadHeight / 2.0f - Clean::kFoamInset);
    return dx * dx + dy * dy <= 1;
}

void CleanStage::makeBubble(const Vec2& at) {
    lace::Sprite* bubble = lace::Sprite::create("Bubble_1@2x.png");
    if (!bubble) return;
    bubble->setPosition(at);
    _studio.screen->addChild(bubble, Clean::kBubbleZ);
    // Built with the first bubble and kept as a template. If no frame loads it stays null, and the
    // next bubble tries again.
    if (!_bubbleAnimation) {
        // The bubble swells with the frames that load; without any it stays as it is.
        auto* animation = lace::Animation::create();
        int frames = 0;
        for (const char* frame : {"Bubble_1@2x.png", "Bubble_2@2x.png", "Bubble_3@2x.png"})
            if (animation->addSpriteFrameWithFile(frame)) ++frames;
        animation->setDelayPerUnit(Clean::kBubbleFrame);
        if (frames > 0)
            _bubbleAnimation = lace::RepeatForever::create(lace::Animate::create(animation));
    }
    // An action drives one node at a time, so each bubble runs its own clone.
    if (_bubbleAnimation) bubble->runAction(_bubbleAnimation->clone());
    _bubbles.emplace_back(bubble);
}

// Takes a scene point and removes every bubble whose box contains it, so overlapping bubbles go
// together.
void CleanStage::washBubbles(const Vec2& world) {
    const Vec2 p = _studio.screen->convertToNodeSpace(world);
    for (auto it = _bubbles.begin(); it != _bubbles.end();) {
        if (!(*it)->getBoundingBox().containsPoint(p)) {
            ++it;
            continue;
        }
        (*it)->runAction(lace::Sequence::create(lace::FadeTo::create(Clean::kBubbleFade, 0),
                                                lace::RemoveSelf::create()));
        // Dropping the bubble from the list at once keeps it from being faded twice. The screen
        // still holds it as a child until RemoveSelf runs, and erase gives the next position, so
        // the loop must not step forward here.
        it = _bubbles.erase(it);
    }
}
