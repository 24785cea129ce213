/*
 * Lets the player paint a picked mask onto the face and decides when enough of it is there. A pick
 * prepares the brush and the canvas, touch moves paint between the brush tip's last two places,
 * and a lift measures the result and reports success to the host. Brush and canvas are made at the
 * first pick and reused by later ones, so the other methods allow for both being null.
 */
#include "makeup/MaskStage.h"

#include "MakeUpLayer.h"
#include "framework/PictureName.h"
#include "framework/VisibleRect.h"
#include "items/CoverageSprite.h"
#include "widgets/CategoryAdapter.h"
#include "makeup/BrideMakeupLayout.h"
#include "widgets/MoveSprite.h"

namespace layout = BrideMakeupLayout;
namespace Mask = BrideMakeupLayout::Mask;
using lace::Vec2;
using makeup::bottomPoint;
using makeup::couple;
using makeup::tipAt;

bool MaskStage::hasTool(int tag) const {
    return tag == layout::kMaskBrush;
}

MoveSprite* MaskStage::tool(int tag) const {
    return tag == layout::kMaskBrush ? _brush : nullptr;
}

ScribbleNode* MaskStage::canvas(int tag) const {
    return tag == layout::kMaskBrush ? _mask : nullptr;
}

float MaskStage::covered(int tag) const {
    return tag == layout::kMaskBrush && _mask ? _mask->coveredFraction() : 0;
}

void MaskStage::enter() {
    ItemList* masks = addBottomList(Mask::kListHeight, Mask::kListX);
    if (masks) fill(masks, CategoryAdapter::create(Mask::kListCategory), layout::kMaskList);
    MakeupStageHost* host = &_host;
    slideTools(Mask::kToolsBy, lace::CallFunc::create([host, masks] { host->presentList(masks); }));
}

void MaskStage::leave() {
    if (!_brush) return;
    // Keeps the brush's height, so it leaves sideways from wherever the player left it.
    const float away = VisibleRect::getPointOfSceneRightUp().x + Mask::kBrushOutPastEdge;
    _brush->runAction(lace::EaseExponentialIn::create(
        lace::MoveTo::create(Mask::kBrushOut, Vec2(away, _brush->getPositionY()))));
}

bool MaskStage::isSliding() const {
    return makeup::isMoving(_brush);
}

void MaskStage::touchMove(int /*tag*/, lace::Touch* touch) {
    _host.startToolLoop(touch, "blusher_use.mp3");
    // Paints a stretch from the last tip place to the new one, so a fast drag leaves a line and
    // not separate dots.
    if (_mask && _brush)
        _mask->paint(tipAt(_brush, touch->getPreviousLocation()), tipAt(_brush, touch->getLocation()));
}

void MaskStage::touchUp(int /*tag*/, lace::Touch* /*touch*/) {
    if (!_mask) return;
    const float covered = _mask->coveredFraction();
    lace::log("pecent%f", covered);
    // With the next button already out, another lift must not report success again; pick hides the
    // button, which opens this check for the new mask.
    if (_host.nextShown()) return;
    if (covered > Mask::kMaskAbove) {
        _host.stageSucceeded();
    } else if (_mask->getTargetPixelCount() == 0) {
        // A mask without a picture can never be covered: the stage must not stall.
        lace::log("WomanMakeUpLayer: the mask has no picture; the stage is passed");
        _host.stageSucceeded();
    }
}

void MaskStage::pick(int index) {
    if (!_brush) {
        _brush = MoveSprite::create("mask/mask_use.png");
        if (_brush) {
            _brush->setTag(layout::kMaskBrush);
            _brush->setOnClickListener(_studio.listener);
            _brush->setTargetAnPoint(Mask::kBrushTip);
            _brush->setMoveType(MoveFree);
            _studio.screen->addChild(_brush, Mask::kBrushZ);
        }
    }
    // its tip takes the colour of the mask picked
    if (_brush) makeup::showPicture(_brush, pictureName("mask/mask_use%d.png", index));
    // A brush in a finger's hold stays there; the new mask is painted with it as it is.
    if (_brush && !_brush->isHeld()) {
        _brush->setEnable(true);
        // Stops a slide still running from an earlier pick; otherwise two moves would pull at the
        // brush together.
        _brush->stopAllActions();
        _brush->setPosition(bottomPoint(Mask::kBrushFrom.x, Mask::kBrushFrom.y));
        // Where a touch the system takes away sends it back.
        _brush->savePosition(bottomPoint(Mask::kBrushAt.x, Mask::kBrushAt.y));
        _brush->runAction(lace::EaseExponentialOut::create(
            lace::MoveTo::create(Mask::kBrushIn, bottomPoint(Mask::kBrushAt.x, Mask::kBrushAt.y))));
    }
    // Couple 1 with index 2 gives mask/mask12.png.
    const std::string mask = pictureName("mask/mask%d%d.png", couple(), index);
    // A mask without its picture counts nothing covered: the stage is passed at the next lift.
    if (_mask) {
        // The old paint goes before the new picture is set; the canvas's place and its brush
        // picture stay from the first pick.
        _mask->resetCanvas();
        if (!_mask->useTarget(mask)) lace::log("WomanMakeUpLayer: no mask picture %s", mask.c_str());
    } else {
        _mask = CoverageSprite::create(layout::kPadWidth, layout::kPadHeight);
        if (_mask) {
            if (!_mask->useTarget(mask))
                lace::log("WomanMakeUpLayer: no mask picture %s", mask.c_str());
            const Vec2 at = Mask::mask(couple());
            MakeUpLayer::setPosition(_mask, at.x, at.y);
            // The canvas hangs in the mask grid, which RinseStage turns away like a page, so the
            // painted mask leaves with it.
            _studio.maskGrid->addChild(_mask, Mask::kMaskZ);
            if (!_mask->useBrush("hole_stencimiddle.png", Scribble::BrushPaint))
                lace::log("WomanMakeUpLayer: no mask brush; the mask paints nothing");
        }
        if (_brush) _brush->setEnable(true);
    }
    // A new mask has to be painted again.
    _host.showNext(false);
    // Comes after next is hidden, so that passing the stage is the last word to the host. A null
    // brush or canvas is tried again at the next pick.
    if (!_brush || !_mask) {
        lace::log("WomanMakeUpLayer: no mask brush or mask canvas; the mask is passed");
        _host.stageSucceeded();
    }
}
