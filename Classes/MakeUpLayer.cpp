/*
 * Sets up what the grooming steps share in two stages: init adds the table, and the first onResume
 * changes the host's background and next button and records progress. The destructor takes back
 * the change to the button, which belongs to the host and outlives the step.
 */
#include "MakeUpLayer.h"

#include "GameControl.h"
#include "GameData.h"
#include "InitBgImage.h"
#include "framework/KWVisibleRect.h"
#include "framework/OporationLayer.h"
#include "widgets/Button.h"

bool MakeUpLayer::init() {
    // The plain layer's own setup is left out on purpose: both screens lay out from the
    // canvas origin without a content size of their own.
    _firstResume = true;
    if (lace::Sprite* table = lace::Sprite::create("mirrotable.png")) {
        setPosition(table, 384, 512);
        addChild(table, 0);
    }
    return true;
}

void MakeUpLayer::setPosition(lace::Node* node, float x, float y) {
    namespaceKW::KWVisibleRect::setPosition(node, x, y, false, true, false, false);
}

void MakeUpLayer::onResume() {
    // Later resumes stop here; otherwise each would lift the button by another 170.
    if (!_firstResume) return;
    _firstResume = false;
    GameControl::getInstance().setOperateBg(InitBgImage::getInstance().addBgImage("makeup.jpg"));
    GameData::set_game_step(1);
    GameData::set_game_data("dress_key", true);
    OporationLayer* host = GameControl::getInstance().isOperateLayer();
    if (Button* next = host ? host->getNextBtn() : nullptr) {
        next->setPositionY(next->getPositionY() + kNextButtonRaise);
        _raisedNextButton = true;
    }
}

void MakeUpLayer::touchEnd(Button* /*button*/, int /*tag*/, lace::Touch* /*touch*/) {}

MakeUpLayer::~MakeUpLayer() {
    if (!_raisedNextButton) return;
    // Looked up afresh, since the running scene may no longer be a game scene; the result is then
    // null and there is no button to lower.
    OporationLayer* host = GameControl::getInstance().isOperateLayer();
    if (Button* next = host ? host->getNextBtn() : nullptr) {
        // Clicks go back to the host, in case the step had taken them over.
        next->setOnClickListner(host);
        next->setPositionY(next->getPositionY() - kNextButtonRaise);
    }
}
