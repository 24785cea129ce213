#include "MakeUpLayer.h"

#include "framework/VisibleRect.h"
#include "widgets/Button.h"

bool MakeUpLayer::init() {
    // The plain layer's own setup is left out on purpose: both screens lay out from the
    // canvas origin without a content size of their own.
    if (lace::Sprite* table = lace::Sprite::create("mirrotable.png")) {
        setPosition(table, 384, 512);
        addChild(table, 0);
    }
    return true;
}

void MakeUpLayer::setPosition(lace::Node* node, float x, float y) {
    VisibleRect::setPosition(node, x, y, false, true, false, false);
}

void MakeUpLayer::touchEnd(Button* /*button*/, int /*tag*/, lace::Touch* /*touch*/) {}
