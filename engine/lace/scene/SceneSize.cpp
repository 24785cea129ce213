/*
 * Forwards the default scene size to the stage, which alone stores it.
 */
#include "lace/scene/SceneSize.h"
#include "lace/scene/Stage.h"

namespace lace {

Size defaultSceneSize() {
    return Stage::getInstance()->getWinSize();
}
void setDefaultSceneSize(const Size& size) {
    Stage::getInstance()->setDesignSize(size);
}

}  // namespace lace
