/*
 * Joins the back-key chain on entering, with this as the key, so the subclass's onBack is reached.
 */
#include "framework/BaseStepLayer.h"

#include "framework/KeyBackEvent.h"

void BaseStepLayer::onEnter() {
    KeyBackEvent::getInstance().addBackEvent([this]() { return onBack(); }, this);
    lace::Layer::onEnter();
}
