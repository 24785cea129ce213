/*
 * Builds a button that loops a short frame animation and listens to its own touches, so that a
 * release on it goes straight to the host's page.
 */
#include "widgets/MoreGameBtn.h"

#include "codebase/core/platform/systemfunction/SystemBridge.h"
#include "framework/Create.h"
#include "framework/VisibleRect.h"

MoreGameBtn* MoreGameBtn::create() {
    // A button that would do nothing is not shown.
    if (!SystemBridge::hasMoreGames()) return nullptr;
    return initAndAutorelease(new MoreGameBtn(), [](MoreGameBtn* button) {
        // Stops at the first step that fails: without its first picture the button never reaches
        // init(), which starts the animation and sets the listener.
        return button->Sprite::init() && button->initWithFile("moregame0.png") && button->init();
    });
}

bool MoreGameBtn::init() {
    setLocalZOrder(501);
    setSwallowTouches(true);
    setAnchorPoint(lace::Vec2(1, 1));
    setDownColor(lace::Color3B::WHITE);
    VisibleRect::setPosition(this, 768, 1024, true, false, false, true);
    // A frame that is missing is left out of the animation.
    lace::Animation* animation = lace::Animation::create();
    int frames = 0;
    for (const char* frame : {"moregame0.png", "moregame1.png", "moregame2.png", "moregame3.png"})
        if (animation->addSpriteFrameWithFile(frame)) ++frames;
    animation->setDelayPerUnit(0.1f);
    if (frames > 0) {
        lace::Animate* animate = lace::Animate::create(animation);
        // With all four frames a round is 0.4 s forward, 0.4 s back and 2 s of rest.
        runAction(lace::RepeatForever::create(
            lace::Sequence::create(animate, animate->reverse(), lace::DelayTime::create(2.0f))));
    }
    setOnClickListener(this);
    return true;
}

void MoreGameBtn::touchEnd(Button* /*button*/, int /*tag*/, lace::Touch* /*touch*/) {
    SystemBridge::showMoreGame();
}
