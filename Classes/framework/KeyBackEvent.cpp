#include "framework/KeyBackEvent.h"

bool KeyBackEvent::onBackFalag = false;

KeyBackEvent& KeyBackEvent::getInstance() {
    static KeyBackEvent instance;
    return instance;
}

KeyBackEvent::KeyBackEvent() {
    _keyListener = lace::EventListenerKeyboard::create();
    _keyListener->onKeyReleased = [this](lace::EventKeyboard::KeyCode code, lace::Event* event) {
        onKeyReleased(code, event);
    };
    ensureRegistered();
}

KeyBackEvent::~KeyBackEvent() {
    lace::EventDispatcher* dispatcher = lace::Director::getInstance()->getEventDispatcher();
    if (dispatcher && dispatcher == _dispatcher)
        dispatcher->removeEventListener(_keyListener.get());
}

void KeyBackEvent::ensureRegistered() {
    lace::EventDispatcher* dispatcher = lace::Director::getInstance()->getEventDispatcher();
    if (!dispatcher) return;
    if (dispatcher == _dispatcher && dispatcher->hasEventListener(_keyListener.get())) return;
    dispatcher->addEventListenerWithFixedPriority(_keyListener.get(), 1);
    _dispatcher = dispatcher;
}

void KeyBackEvent::addBackEvent(std::function<bool()> handler, lace::Node* owner) {
    if (!owner || !handler) return;
    ensureRegistered();
    auto* listener = lace::EventListenerCustom::create(
        "onBack", [handler = std::move(handler)](lace::EventCustom*) {
            if (!onBackFalag) onBackFalag = handler();
        });
    lace::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, owner);
}

void KeyBackEvent::onKeyReleased(lace::EventKeyboard::KeyCode keyCode, lace::Event* /*event*/) {
    if (keyCode != lace::EventKeyboard::KeyCode::KEY_BACK) return;
    onBackFalag = false;
    lace::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("onBack");
}
