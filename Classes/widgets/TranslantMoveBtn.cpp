/*
 * Makes the alpha-tested button draggable: a move shifts it by the finger's latest step, then goes
 * on to the base class.
 */
#include "widgets/TranslantMoveBtn.h"

#include "framework/Create.h"

TranslantMoveBtn::TranslantMoveBtn() {
    setDownColor(lace::Color3B::WHITE);
}

TranslantMoveBtn* TranslantMoveBtn::create(const std::string& file) {
    if (!lace::FileUtils::getInstance()->isFileExist(file)) return nullptr;
    return initAndAutorelease(new TranslantMoveBtn(), [&](TranslantMoveBtn* button) {
        return button->Sprite::init() && button->initWithFile(file);
    });
}

void TranslantMoveBtn::onTouchMoved(lace::Touch* touch, lace::Event* event) {
    // Adding the step, rather than setting the touch point, keeps the anchor from jumping to the
    // finger.
    setPosition(getPosition() + (touch->getLocation() - touch->getPreviousLocation()));
    TranslantEventBtn::onTouchMoved(touch, event);
}
