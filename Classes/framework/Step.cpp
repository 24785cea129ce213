#include "framework/Step.h"

#include "framework/KeyBackEvent.h"

void Step::onEnter() {
    KeyBackEvent::getInstance().addBackEvent([this]() { return onBack(); }, this);
    lace::Layer::onEnter();
}
