/*
 * Turns the release of the back key into the custom event "onBack" and lets the handlers answer it
 * in turn. One key listener is made in the constructor and attached again after an engine reset,
 * while each handler gets a listener bound to its owner node.
 */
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
    auto* director = lace::Director::getInstance();
    director->addResetHandler(this, [this] { attach(); });
    attach();
}

KeyBackEvent::~KeyBackEvent() {
    auto* director = lace::Director::getInstance();
    director->removeResetHandler(this);
    if (lace::EventDispatcher* dispatcher = director->getEventDispatcher())
        dispatcher->removeEventListener(_keyListener.get());
}

void KeyBackEvent::attach() {
    lace::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        _keyListener.get(), 1);
}

void KeyBackEvent::addBackEvent(std::function<bool()> handler, lace::Node* owner) {
    if (!owner || !handler) return;
    auto* listener = lace::EventListenerCustom::create(
        "onBack", [handler = std::move(handler)](lace::EventCustom*) {
            // The event still reaches the remaining listeners after a handler has taken the press;
            // the shared flag is what keeps their handlers from running.
            if (!onBackFalag) onBackFalag = handler();
        });
    lace::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, owner);
}

void KeyBackEvent::onKeyReleased(lace::EventKeyboard::KeyCode keyCode, lace::Event* /*event*/) {
    if (keyCode != lace::EventKeyboard::KeyCode::KEY_BACK) return;
    // Cleared before the dispatch, since it keeps the last press's answer: left true, it would
    // silence every handler.
    onBackFalag = false;
    lace::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("onBack");
}
