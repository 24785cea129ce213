/*
 * Builds the host the game plays in: it adds two buttons to the plain host and opens the first
 * step, and its overrides add to a press and to hiding the look, leaving the swap itself to the
 * base class.
 */
#include "framework/WeddingStepHost.h"

#include "framework/Create.h"
#include "framework/VisibleRect.h"
#include "framework/SoundPlayer.h"
#include "widgets/MoreGameBtn.h"
#include "widgets/AlphaButton.h"

WeddingStepHost* WeddingStepHost::create() {
    return initAndAutorelease(new WeddingStepHost(), &WeddingStepHost::init);
}

// The buttons are made before the first goTo, because its swap already hides the next button and,
// by the step's row, may raise it or hide the more-games button.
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
    goTo(StepId::Map, When::Now);
    return true;
}

void WeddingStepHost::nextPressed(Button* button) {
    // Checked before the sound, so a press with no step waiting stays silent.
    if (!hasWaitingStep()) return;
    SoundPlayer::getInstance().playEffect("next.mp3");
    StepHost::nextPressed(button);
}

void WeddingStepHost::showOwnLook(bool on) {
    if (_moreGame) {
        _moreGame->setEnable(on);
        _moreGame->setVisible(on);
    }
    StepHost::showOwnLook(on);
}
