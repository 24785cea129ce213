#include "framework/WeddingStepHost.h"

#include "MapLayer.h"
#include "framework/Create.h"
#include "framework/VisibleRect.h"
#include "framework/SoundPlayer.h"
#include "widgets/MoreGameBtn.h"
#include "widgets/AlphaButton.h"

WeddingStepHost* WeddingStepHost::create() {
    return initAndAutorelease(new WeddingStepHost(), &WeddingStepHost::init);
}

bool WeddingStepHost::init() {
    if (!StepHost::init()) return false;
    _moreGame = MoreGameBtn::create();
    if (_moreGame) {
        addChild(_moreGame, 500);
        _moreGame->stopAllActions();
    }
    if (AlphaButton* next = AlphaButton::create("btn_next.png")) {
        next->setPosition(
            VisibleRect::getRealPoint(703, 150, false, true, false, true));
        adoptNextBtn(next);
    }
    // The first step of every game is the wedding map.
    doFirstStep(MapLayer::create());
    return true;
}

void WeddingStepHost::touchEnd(Button* button, int tag, lace::Touch* touch) {
    if (!_pendingStep || _pendingStep == _currentStep) return;
    if (button) SoundPlayer::getInstance().playEffect("next.mp3");
    StepHost::touchEnd(button, tag, touch);
}
