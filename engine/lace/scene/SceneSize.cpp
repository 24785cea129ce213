/*
 * Forwards the default scene size to and from the director, which holds it.
 */
#include "lace/scene/SceneSize.h"

#include "lace/director/Director.h"

namespace lace {

Size defaultSceneSize() {
    return Director::getInstance()->getWinSize();
}
void setDefaultSceneSize(const Size& size) {
    Director::getInstance()->setDesignSize(size);
}

}  // namespace lace
