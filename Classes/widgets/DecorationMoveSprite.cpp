#include "widgets/DecorationMoveSprite.h"

#include "framework/Create.h"

DecorationMoveSprite* DecorationMoveSprite::create(const std::string& file) {
    return initAndAutorelease(new DecorationMoveSprite(), &DecorationMoveSprite::initMoveSprite,
                              file);
}

bool DecorationMoveSprite::onTouchBegan(lace::Touch* touch, lace::Event* event) {
    if (!_touchable) return false;
    const bool taken = Button::onTouchBegan(touch, event);
    _grabPoint = touch->getLocation();
    if (!taken) return false;
    _lastPoint = getPosition();
    raise();
    return true;
}

void DecorationMoveSprite::onTouchMoved(lace::Touch* touch, lace::Event* event) {
    const lace::Vec2 old = getPosition();
    setPosition(old + touch->getLocation() - _grabPoint);
    // The screens always hold stickers in their rectangle; other types move freely. A refused
    // move keeps the grab point, so the sticker catches up once the finger is back in range.
    if (_moveType == MoveInRect && !isInLimitRect()) {
        setPosition(old);
        return;
    }
    _grabPoint = touch->getLocation();
    Button::onTouchMoved(touch, event);
}

void DecorationMoveSprite::onTouchEnded(lace::Touch* touch, lace::Event* event) {
    MoveSprite::onTouchEnded(touch, event);
    if (!_touchListener) return;
    // Registered again so that its touch order follows its new drawing order; our own
    // reference keeps the listener alive in between.
    lace::EventDispatcher* dispatcher = lace::Director::getInstance()->getEventDispatcher();
    dispatcher->removeEventListener(_touchListener.get());
    dispatcher->addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
}
