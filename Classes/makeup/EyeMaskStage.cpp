/*
 * Lets the player choose an eye mask from a list that slides in with the tools layer. enter builds
 * the list and hands it to the host when the slide ends; pick creates the mask sprite or swaps its
 * picture, then slides it onto the eyes. leave silences the list before moving it out.
 */
#include "makeup/EyeMaskStage.h"

#include "MakeUpLayer.h"
#include "SpriteHelper.h"
#include "framework/PictureName.h"
#include "framework/VisibleRect.h"
#include "makeup/BrideMakeupLayout.h"
#include "widgets/CategoryAdapter.h"
#include "widgets/ItemAdapter.h"
#include "widgets/ItemList.h"

namespace layout = BrideMakeupLayout;
namespace EyeMask = BrideMakeupLayout::EyeMask;
using lace::Vec2;

void EyeMaskStage::enter() {
    _list = addBottomList(EyeMask::kListHeight, EyeMask::kListX);
    if (_list)
        fill(_list, CategoryAdapter::create(EyeMask::kListCategory), layout::kEyeMaskList);
    // The callback copies the two pointers rather than the stage. It runs even when no list could
    // be made, and then passes null.
    MakeupStageHost* host = &_host;
    ItemList* list = _list;
    slideTools(EyeMask::kToolsBy, lace::CallFunc::create([host, list] { host->presentList(list); }));
}

void EyeMaskStage::leave() {
    if (!_list) return;
    if (ItemAdapter* adapter = _list->getAdapter()) adapter->setItemClick(nullptr);
    _list->runAction(lace::EaseExponentialIn::create(
        lace::MoveBy::create(EyeMask::kListOut, Vec2(EyeMask::kListOutBy, 0))));
}

bool EyeMaskStage::isSliding() const {
    return makeup::isMoving(_eyeMask) || makeup::isMoving(_list);
}

void EyeMaskStage::pick(int index) {
    const std::string file = pictureName("mask/eyemask%d.png", index);
    lace::Sprite* picture = SpriteHelper::spriteCreateWithNoCache(file.c_str());
    // While no picture has loaded, _eyeMask stays null and the next pick comes through here again.
    if (!_eyeMask) {
        _eyeMask = picture;
        if (_eyeMask) _studio.maskGrid->addChild(_eyeMask, EyeMask::kEyeMaskZ);
        // Even without the picture the stage is done: the choice was made.
        _host.showNext(true);
    } else if (picture) {
        _eyeMask->setSpriteFrame(picture->getSpriteFrame());
    }
    if (!_eyeMask) return;
    // A quick second pick may arrive during the slide; two moves at once would pull the mask off
    // its end point.
    _eyeMask->stopAllActions();
    MakeUpLayer::setPosition(_eyeMask, EyeMask::kFrom.x, EyeMask::kFrom.y);
    const float x = VisibleRect::getRealPoint(EyeMask::eyesX(makeup::couple()), EyeMask::kFrom.y).x;
    _eyeMask->runAction(lace::EaseExponentialOut::create(
        lace::MoveTo::create(EyeMask::kIn, Vec2(x, _eyeMask->getPositionY()))));
}
