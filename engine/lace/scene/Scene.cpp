#include "lace/scene/Scene.h"

#include "lace/director/Director.h"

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
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace lace
