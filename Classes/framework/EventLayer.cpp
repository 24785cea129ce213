/*
 * A half-transparent black layer with one touch listener, which init ties to the layer's place in
 * the scene graph. touchBegine claims what reaches it, and touchEnd passes the lifted touch to the
 * stored function. onExit takes the listener out again, and the destructor does so for a layer
 * that never entered a scene.
 */
#include "framework/EventLayer.h"

#include "framework/Create.h"

EventLayer* EventLayer::create() {
    return initAndAutorelease(new EventLayer(), &EventLayer::init);
}

EventLayer::~EventLayer() {
    if (_touchListener) {
        if (auto* dispatcher = lace::Director::getInstance()->getEventDispatcher())
            dispatcher->removeEventListener(_touchListener.get());
    }
}

bool EventLayer::init() {
    if (!lace::LayerColor::initWithColor(lace::Color4B(0, 0, 0, 125))) return false;
    _touchListener = lace::EventListenerTouchOneByOne::create();
    _touchListener->onTouchBegan = [this](lace::Touch* t, lace::Event* e) {
        return touchBegine(t, e);
    };
    _touchListener->onTouchEnded = [this](lace::Touch* t, lace::Event* e) { touchEnd(t, e); };
    _touchListener->setSwallowTouches(true);
    lace::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _touchListener.get(), this);
    return true;
}

bool EventLayer::touchBegine(lace::Touch* /*touch*/, lace::Event* /*event*/) {
    // Returning true claims the touch: with swallowing on, listeners behind get nothing, and the
    // matching end comes to touchEnd.
    return true;
}

void EventLayer::touchEnd(lace::Touch* touch, lace::Event* /*event*/) {
    // The function may remove this layer: it runs on a copy.
    if (auto func = _touchEndFunc) func(touch);
}

void EventLayer::setTouchEnable(bool enable) {
    if (_touchListener) _touchListener->setEnabled(enable);
}

// The listener goes for good here: afterwards setTouchEnable does nothing and isTouchEnable
// answers false.
void EventLayer::onExit() {
    if (_touchListener) {
        lace::Director::getInstance()->getEventDispatcher()->removeEventListener(
            _touchListener.get());
        _touchListener.reset();
    }
    lace::LayerColor::onExit();
}
