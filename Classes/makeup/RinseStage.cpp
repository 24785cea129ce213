/*
 * Counts the player's moves with the shower over the face and ends by peeling the masks off. enter
 * brings the shower in, touches run its water and sound, and peel closes the stage on both paths,
 * after enough moves or at once without a shower. From peel until the page has turned input stays
 * off, and success is reported just before it returns.
 */
#include "makeup/RinseStage.h"

#include "MakeUpLayer.h"
#include "framework/InputSwitch.h"
#include "framework/PictureName.h"
#include "makeup/BrideMakeupLayout.h"
#include "widgets/MoveSprite.h"

namespace layout = BrideMakeupLayout;
namespace Rinse = BrideMakeupLayout::Rinse;
using lace::Vec2;

bool RinseStage::hasTool(int tag) const {
    return tag == layout::kRinseShower;
}

MoveSprite* RinseStage::tool(int tag) const {
    return tag == layout::kRinseShower ? _shower : nullptr;
}

lace::Rect RinseStage::area(int tag) const {
    return tag == layout::kRinseShower ? _studio.washArea : lace::Rect();
}

void RinseStage::enter() {
    setInput(true);
    _shower = MoveSprite::create("shower_use.png");
    if (!_shower) {
        // Nothing to rinse with: the masks come off by themselves.
        lace::log("WomanMakeUpLayer: no rinse shower; the masks peel off at once");
        // peel copes with the null shower and turns input off again until the masks are gone.
        peel();
        return;
    }
    _shower->setTag(layout::kRinseShower);
    _shower->setAnchorPoint(Rinse::kShowerAnchor);
    _shower->setTargetAnPoint(layout::Clean::kShowerTip);
    _shower->setMoveType(MoveInRect);
    _shower->setRect(_studio.washArea);
    _shower->setOnClickListener(_studio.listener);
    MakeUpLayer::setPosition(_shower, Rinse::kShower.x, Rinse::kShower.y);
    _studio.screen->addChild(_shower, Rinse::kShowerZ);
    _shower->savePosition();
    _shower->runAction(
        lace::EaseExponentialOut::create(lace::MoveBy::create(Rinse::kIn, Vec2(Rinse::kInBy, 0))));
}

bool RinseStage::isSliding() const {
    return makeup::isMoving(_shower);
}

void RinseStage::touchDown(int /*tag*/, lace::Touch* touch) {
    if (!_shower) return;
    _host.startToolLoop(touch, "wash face.mp3");
    makeup::showPicture(_shower, "shower_use.png");
    makeup::startWater(_shower);
}

void RinseStage::touchMove(int /*tag*/, lace::Touch* /*touch*/) {
    // Moves count, not distance, and only those that keep the tip in the wash area.
    if (!_shower || !_shower->isInLimitRect()) return;
    ++_moves;
    // The count runs on across touches. With kMoves at 100, the 100th counted move peels, as 100 >
    // 99.
    if (_moves > Rinse::kMoves - 1) peel();
}

void RinseStage::touchUp(int /*tag*/, lace::Touch* /*touch*/) {
    if (_shower) makeup::stopWater(_shower);
}

void RinseStage::peel() {
    if (_shower) {
        // Cut off from touches first: a further counted move would call peel again. The lift may
        // then not reach touchUp, so the water is stopped here too.
        _shower->setEnable(false);
        _shower->setOnClickListener(nullptr);
        makeup::stopWater(_shower);
        _shower->runAction(lace::EaseExponentialIn::create(
            lace::MoveBy::create(Rinse::kOut, Vec2(Rinse::kOutBy, 0))));
    }
    _host.stopToolLoops();
    setInput(false);
    lace::Sprite* head = _studio.head;
    MakeupStageHost* host = &_host;
    // The clean face is put in after the delay and before the page turn, so it is there when the
    // masks lift. The callbacks hold local pointers instead of this stage.
    _studio.maskGrid->runAction(lace::Sequence::create(
        lace::DelayTime::create(Rinse::kPeelAfter), lace::CallFunc::create([head] {
            // The face the peeling masks uncover.
            makeup::showPicture(head, pictureName("famale face/head%d_1.png", makeup::couple()));
        }),
        lace::PageTurn3D::create(Rinse::kPeel, Rinse::kPeelGrid), lace::CallFunc::create([host] {
            host->stageSucceeded();
            setInput(true);
        })));
}
