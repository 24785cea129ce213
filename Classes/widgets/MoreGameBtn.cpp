#include "widgets/MoreGameBtn.h"

#include "codebase/core/platform/systemfunction/KWSystemFunction.h"
#include "framework/KWVisibleRect.h"

MoreGameBtn* MoreGameBtn::create() {
    auto* button = new MoreGameBtn();
    if (button->Sprite::init() && button->initWithFile("moregame0.png") && button->init()) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

bool MoreGameBtn::init() {
    setLocalZOrder(501);
    setSwallowTouches(true);
    setAnchorPoint(lace::Vec2(1, 1));
    setDownColor(lace::Color3B::WHITE);
    namespaceKW::KWVisibleRect::setPosition(this, 768, 1024, true, false, false, true);
    setOnClickListner(this);
    return true;
}

void MoreGameBtn::touchEnd(Button* /*button*/, int /*tag*/, lace::Touch* /*touch*/) {
    KWSystemFunction::showMoreGame();
}
