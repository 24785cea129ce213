#include "lace/scene/Scene.h"

#include "lace/scene/Layer.h"
#include "lace/scene/SceneSize.h"

namespace lace {

namespace {
Size g_sceneSize;
}

Size defaultSceneSize() {
    return g_sceneSize;
}
void setDefaultSceneSize(const Size& size) {
    g_sceneSize = size;
}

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
