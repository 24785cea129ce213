#include "MakeUpLayer.h"

#include "GameControl.h"
#include "GameData.h"
#include "InitBgImage.h"
#include "framework/VisibleRect.h"
#include "framework/StepHost.h"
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
    VisibleRect::setPosition(node, x, y, false, true, false, false);
}

void MakeUpLayer::onResume() {
    if (!_firstResume) return;
    _firstResume = false;
    GameControl::getInstance().setHostBackground(InitBgImage::getInstance().addBgImage("makeup.jpg"));
    GameData::setGameStep(GameStep::MadeUp);
    GameData::reach(Progress::DressHouse);
    StepHost* host = GameControl::getInstance().getStepHost();
    if (Button* next = host ? host->getNextBtn() : nullptr) {
        next->setPositionY(next->getPositionY() + kNextButtonRaise);
        _raisedNextButton = true;
    }
}

void MakeUpLayer::touchEnd(Button* /*button*/, int /*tag*/, lace::Touch* /*touch*/) {}

MakeUpLayer::~MakeUpLayer() {
    if (!_raisedNextButton) return;
    StepHost* host = GameControl::getInstance().getStepHost();
    if (Button* next = host ? host->getNextBtn() : nullptr) {
        next->setOnClickListener(host);
        next->setPositionY(next->getPositionY() - kNextButtonRaise);
    }
}
