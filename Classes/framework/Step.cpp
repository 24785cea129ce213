/*
 * Enters a step into the back-key chain before its layer starts, and guards its two hooks with
 * flags that are set once.
 */
#include "framework/Step.h"

#include "framework/KeyBackEvent.h"

void Step::onEnter() {
    KeyBackEvent::getInstance().addBackEvent([this]() { return onBack(); }, this);
    lace::Layer::onEnter();
}

void Step::becomeCurrent() {
    if (_shown) return;
    _shown = true;
    onShown();
}

void Step::leave() {
    // A step that never became current has shown nothing to take back, so it skips onLeaving.
    if (!_shown || _left) return;
    _left = true;
    onLeaving();
}
