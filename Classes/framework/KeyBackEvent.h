// The back key as a chain of handlers: the key raises the custom event "onBack",
// which reaches every handler whose owner node is running, front-most first; the
// first handler that returns true takes the press and none behind it runs.
#pragma once

#include <functional>

#include "lace/lace.h"

class KeyBackEvent : public lace::Ref {
public:
    static KeyBackEvent& getInstance();
    ~KeyBackEvent() override;

    // The handler hears the back key while owner is in the running scene; it goes with owner.
    void addBackEvent(std::function<bool()> handler, lace::Node* owner);
    void onKeyReleased(lace::EventKeyboard::KeyCode keyCode, lace::Event* event);

    // Whether a handler has taken the current press (lives for one synchronous dispatch).
    static bool onBackFalag;

private:
    KeyBackEvent();
    // The key listener, in the director's dispatcher of the moment (an engine reset makes
    // a new one, and the listener is added to it again).
    void attach();

    lace::RefPtr<lace::EventListenerKeyboard> _keyListener;
};
