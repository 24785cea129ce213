/*
 * Makes an autoreleased scene of the default design size, with a middle anchor that is ignored
 * when the scene is positioned.
 */
#include "lace/scene/Scene.h"

#include "lace/scene/SceneSize.h"

namespace lace {

Scene* Scene::create() {
    Scene* s = new Scene();
    if (s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

bool Scene::init() {
    _ignoreAnchorPointForPosition = true;
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
    setContentSize(defaultSceneSize());
    return true;
}

}  // namespace lace
