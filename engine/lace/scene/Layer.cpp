/*
 * Sets up a node of the default scene size that is placed by its corner but keeps its middle as
 * anchor point.
 */
#include "lace/scene/Layer.h"

#include "lace/scene/SceneSize.h"

namespace lace {

Layer* Layer::create() {
    Layer* l = new Layer();
    if (l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool Layer::init() {
    _ignoreAnchorPointForPosition = true;
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
    setContentSize(defaultSceneSize());
    return true;
}

}  // namespace lace
