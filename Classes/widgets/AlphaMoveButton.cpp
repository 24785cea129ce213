/*
 * An alpha-tested button that shifts itself by each touch move's delta, then lets AlphaButton
 * handle the same event at the new position.
 */
#include "widgets/AlphaMoveButton.h"

#include "framework/Create.h"

AlphaMoveButton::AlphaMoveButton() {
    // White is also the released tint, so a press does not change the picture's colour.
    setDownColor(lace::Color3B::WHITE);
}

AlphaMoveButton* AlphaMoveButton::create(const std::string& file) {
    if (!lace::FileUtils::getInstance()->isFileExist(file)) return nullptr;
    return initAndAutorelease(new AlphaMoveButton(), [&](AlphaMoveButton* button) {
        return button->Sprite::init() && button->initWithFile(file);
    });
}

void AlphaMoveButton::onTouchMoved(lace::Touch* touch, lace::Event* event) {
    setPosition(getPosition() + (touch->getLocation() - touch->getPreviousLocation()));
    AlphaButton::onTouchMoved(touch, event);
}
