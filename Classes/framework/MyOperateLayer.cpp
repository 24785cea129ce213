/*
 * Sets up the host layer in order: the more-games button, the next button, then the first step,
 * which goes through the same swap as later ones.
 */
#include "framework/MyOperateLayer.h"

#include "ChooseStep.h"
#include "framework/Create.h"
#include "framework/KWVisibleRect.h"
#include "framework/SoundPlayer.h"
#include "widgets/MoreGameBtn.h"
#include "widgets/TranslantEventBtn.h"

MyOperateLayer* MyOperateLayer::create() {
    return initAndAutorelease(new MyOperateLayer(), &MyOperateLayer::init);
}

bool MyOperateLayer::init() {
    if (!OporationLayer::init()) return false;
    _moreGame = MoreGameBtn::create();
    if (_moreGame) {
        addChild(_moreGame, 500);
        _moreGame->stopAllActions();
    }
    if (TranslantEventBtn* next = TranslantEventBtn::create("btn_next.png")) {
        // The flags keep the button at its distance from the visible bottom and right edges on any
        // screen shape.
        next->setPosition(
            namespaceKW::KWVisibleRect::getRealPoint(703, 150, false, true, false, true));
        adoptNextBtn(next);
    }
    // The first step of every game is the wedding map.
    doFirstStep(ChooseStep::create());
    return true;
}

void MyOperateLayer::touchEnd(Button* button, int tag, lace::Touch* touch) {
    // The base class makes the same check, but here it also keeps the sound from playing when
    // nothing will be swapped. The first step comes with a null button and so stays silent.
    if (!_pendingStep || _pendingStep == _currentStep) return;
    if (button) SoundPlayer::getInstance().playEffect("next.mp3");
    OporationLayer::touchEnd(button, tag, touch);
}
