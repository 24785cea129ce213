/*
 * Switches the director's whole event dispatcher, and does nothing when there is none.
 */
#include "framework/InputSwitch.h"

#include "lace/lace.h"

void setInput(bool on) {
    if (lace::EventDispatcher* dispatcher = lace::Director::getInstance()->getEventDispatcher())
        dispatcher->setEnabled(on);
}
