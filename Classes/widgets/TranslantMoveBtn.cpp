#include "widgets/TranslantMoveBtn.h"

TranslantMoveBtn::TranslantMoveBtn() {
    setDownColor(lace::Color3B::WHITE);
}

TranslantMoveBtn* TranslantMoveBtn::create(const std::string& file) {
    if (!lace::FileUtils::getInstance()->isFileExist(file)) return nullptr;
    auto* button = new TranslantMoveBtn();
    if (button->Sprite::init() && button->initWithFile(file)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

void TranslantMoveBtn::onTouchMoved(lace::Touch* touch, lace::Event* event) {
    setPosition(getPosition() + (touch->getLocation() - touch->getPreviousLocation()));
    TranslantEventBtn::onTouchMoved(touch, event);
}
