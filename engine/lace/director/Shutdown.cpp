#include "lace/director/Shutdown.h"

#include "lace/audio/AudioEngine.h"
#include "lace/base/Ref.h"
#include "lace/director/Director.h"
#include "lace/platform/UserDefault.h"
#include "lace/platform/Worker.h"
#include "lace/renderer/GLUtils.h"
#include "lace/renderer/TextureCache.h"
#include "lace/view/GLView.h"

namespace lace {

void shutdown() {
    // A picture still being saved is written whole, and the game told.
    Worker::finish();
    // A setting changed and not yet written is not lost with the run.
    UserDefault::flushPendingChanges();
    Director* director = Director::getInstance();
    // The reset lets go of the view; its context must outlive the textures.
    RefPtr<GLView> view = director->getOpenGLView();
    director->reset();
    TextureCache::getInstance()->removeAllTextures();
    AudioEngine::end();
    if (view) view->end();
    view.reset();
    AutoreleasePool::getInstance().clear();
    logGLResourcesAlive();
}

}  // namespace lace
