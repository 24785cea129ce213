#include "widgets/MoveSprite.h"

#include "framework/Create.h"

MoveSprite::MoveSprite() {
    setDownColor(lace::Color3B::WHITE);  // tools give no press tint
}

MoveSprite* MoveSprite::create(const std::string& file) {
    return initAndAutorelease(new MoveSprite(), &MoveSprite::initMoveSprite, file);
}

bool MoveSprite::initMoveSprite(const std::string& file) {
    if (!initWithFile(file)) return false;
    _targetAnPoint = lace::Vec2(0.5f, 0.5f);
    return true;
}

lace::Vec2 MoveSprite::reach() const {
    const lace::Size& size = getContentSize();
    const lace::Vec2& anchor = getAnchorPoint();
    return lace::Vec2((anchor.x - _targetAnPoint.x) * size.width,
                      (anchor.y - _targetAnPoint.y) * size.height);
}

lace::Vec2 MoveSprite::getTargetPoint(const lace::Vec2& p) const {
    const lace::Vec2 r = reach();
    return lace::Vec2(p.x - r.x, p.y - r.y);
}

void MoveSprite::raise() {
    // Saved on the first touch only: later the tool may already be raised, and saving again would
    // lose its original order.
    if (_firstTouch) {
        _savedZOrder = getLocalZOrder();
        _firstTouch = false;
    }
    if (lace::Node* parent = getParent()) {
        parent->reorderChild(this, kRaisedZOrder);
    } else {
        setLocalZOrder(kRaisedZOrder);
    }
}

void MoveSprite::moveBack() {
    // An earlier glide must go first, or its last step would accept touches while the new one is
    // still running.
    stopActionByTag(moveBackActionTag);
    // Refused from now on, not only from the sequence's first step in the next frame.
    _touchable = false;
    auto* glide = lace::Sequence::create(lace::CallFunc::create([this] { _touchable = false; }),
                                         lace::MoveTo::create(0.2f, _savedPosition),
                                         lace::CallFunc::create([this] {
                                             // Never touched: no z-order was saved, and the current
                                             // one stays.
                                             if (!_firstTouch) {
                                                 if (lace::Node* parent = getParent()) {
                                                     parent->reorderChild(this, _savedZOrder);
                                                 } else {
                                                     setLocalZOrder(_savedZOrder);
                                                 }
                                             }
                                             // Touches are accepted again only after the z-order
                                             // is restored, so a new drag cannot have its raise
                                             // undone by this step.
                                             _touchable = true;
                                         }));
    glide->setTag(moveBackActionTag);
    runAction(glide);
}

void MoveSprite::letGo() {
    if (!_heldBy) return;
    if (_touchListener) _touchListener->letGo(_heldBy.get());
    _heldBy.reset();
}

bool MoveSprite::onTouchBegan(lace::Touch* touch, lace::Event* event) {
    // A second finger on a held tool would tug it two ways.
    if (!_touchable || _heldBy) return false;
    if (!Button::onTouchBegan(touch, event)) return false;
    _heldBy = touch;
    _byTip = touch->getSource() != lace::TouchSource::FINGER;
    _lastPoint = getPosition();
    raise();
    return true;
}

void MoveSprite::onTouchMoved(lace::Touch* touch, lace::Event* event) {
    // The first move puts the anchor under the finger (the tip under a pointer); later moves
    // keep it there.
    lace::Vec2 at = touch->getLocation();
    if (_byTip) at += reach();
    setPosition(getPosition() + at - _lastPoint);
    if (_moveType == MoveInRect && !isInLimitRect()) {
        setPosition(_lastPoint);
        return;
    }
    _lastPoint = at;
    Button::onTouchMoved(touch, event);
}

void MoveSprite::onTouchEnded(lace::Touch* touch, lace::Event* event) {
    // Free before the listener hears of it: what it does next may take the sprite again.
    _heldBy.reset();
    if (_moveType == MoveBackOutside && !isInLimitRect()) {
        onTouchCancel(touch, event);
        return;
    }
    Button::onTouchEnded(touch, event);
}

void MoveSprite::onTouchCancel(lace::Touch* touch, lace::Event* event) {
    _heldBy.reset();
    moveBack();
    Button::onTouchCancel(touch, event);
}

void MoveSprite::onExit() {
    _heldBy.reset();
    Button::onExit();
}
