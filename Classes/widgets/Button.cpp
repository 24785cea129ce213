/*
 * Turns one touch listener's callbacks into a tint and four calls on a ButtonTouchListener. The
 * lambdas call virtual handlers, so a subclass changes the behaviour by overriding them. A touch
 * that onTouchBegan refuses brings no moves or end; an accepted one finishes in touchEnd or
 * touchCancel if a click listener is set by then. onExit ends this for good by dropping both
 * listeners, which is why the setters check _touchListener for null.
 */
#include "widgets/Button.h"

#include "framework/Create.h"

using lace::Color3B;
using lace::Event;
using lace::Touch;

Button::Button() : _downColor(166, 166, 166) {
    _touchListener = lace::EventListenerTouchOneByOne::create();
    _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancel(t, e); };
    // Without swallowing, a touch this button accepts still goes on to the listeners behind it.
    _touchListener->setSwallowTouches(false);
    lace::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _touchListener.get(), this);
}

// onExit normally has released the listener already; this covers a button that was never put into
// a running scene, whose registration still names this object.
Button::~Button() {
    if (_touchListener) {
        if (auto* dispatcher = lace::Director::getInstance()->getEventDispatcher())
            dispatcher->removeEventListener(_touchListener.get());
    }
}

Button* Button::create(const std::string& path) {
    return createWithTex(lace::Texture2D::createWithImageFile(path));
}

Button* Button::createWithCache(const std::string& path) {
    return initAndAutorelease(new Button(), [&](Button* button) {
        return button->Sprite::init() && button->initWithFile(path);
    });
}

Button* Button::createWithTex(lace::Texture2D* texture) {
    if (!texture) return nullptr;
    return initAndAutorelease(new Button(), [texture](Button* button) {
        return button->Sprite::init() &&
               button->initWithTexture(texture,
                                       lace::Rect(lace::Vec2(), texture->getContentSize()));
    });
}

bool Button::isContain(Touch* touch) const {
    if (!touch) return false;
    lace::Vec2 p = convertToNodeSpace(touch->getLocation());
    const lace::Size& size = getContentSize();
    // The edges count as inside: on a 100 by 50 button (100, 50) hits and (100.5, 50) does not.
    return p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height;
}

bool Button::onTouchBegan(Touch* touch, Event* /*event*/) {
    if (!isContain(touch)) return false;
    // Asked before tinting, so a refused press leaves no colour behind.
    if (_clickListener && !_clickListener->touchDown(this, getTag(), touch)) return false;
    setColor(_downColor);
    return true;
}

void Button::onTouchMoved(Touch* touch, Event* /*event*/) {
    if (!isContain(touch)) {
        if (!(getColor() == Color3B::WHITE)) setColor(Color3B::WHITE);
        return;
    }
    if (!(getColor() == _downColor)) setColor(_downColor);
    if (_clickListener) _clickListener->touchMove(this, getTag(), touch);
}

void Button::onTouchEnded(Touch* touch, Event* /*event*/) {
    // Reset before the callback, so a colour the listener sets in touchEnd or touchCancel stays.
    setColor(Color3B::WHITE);
    if (!_clickListener) return;
    if (isContain(touch)) {
        _clickListener->touchEnd(this, getTag(), touch);
    } else {
        _clickListener->touchCancel(this, getTag(), touch);
    }
}

void Button::onTouchCancel(Touch* touch, Event* /*event*/) {
    setColor(Color3B::WHITE);
    if (_clickListener) _clickListener->touchCancel(this, getTag(), touch);
}

void Button::onExit() {
    if (_touchListener) {
        lace::Director::getInstance()->getEventDispatcher()->removeEventListener(
            _touchListener.get());
        _touchListener.reset();
    }
    // A raw pointer, not owned: cleared so that nothing is reported to a receiver after the button
    // has left the scene.
    _clickListener = nullptr;
    lace::Sprite::onExit();
}

void Button::setTouchProtity(int priority) {
    if (!_touchListener) return;
    // The button's own reference keeps the listener alive across the re-registration.
    auto* dispatcher = lace::Director::getInstance()->getEventDispatcher();
    dispatcher->removeEventListener(_touchListener.get());
    dispatcher->addEventListenerWithFixedPriority(_touchListener.get(), priority);
}

void Button::setSwallowTouches(bool swallow) {
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

void Button::setEnable(bool enable) {
    if (enable) {
        if (!(getColor() == Color3B::WHITE)) setColor(Color3B::WHITE);
    } else {
        // Disabled looks the same as pressed, since both use _downColor.
        if (!(getColor() == _downColor)) setColor(_downColor);
    }
    if (_touchListener) _touchListener->setEnabled(enable);
}

bool Button::isEnable() const {
    return _touchListener && _touchListener->isEnabled();
}

void Button::describe(lace::NodeDescription& d) const {
    lace::Sprite::describe(d);
    d.set("enabled", lace::Value(isEnable()));
}
