#include "lace/director/Director.h"

#include <algorithm>

#include "lace/base/Log.h"
#include "lace/base/Ref.h"
#include "lace/director/NotificationCenter.h"
#include "lace/platform/Worker.h"
#include "lace/renderer/Renderer.h"
#include "lace/renderer/TextureCache.h"
#include "lace/scene/Scene.h"
#include "lace/scene/Scheduler.h"
#include "lace/scene/Stage.h"
#include "lace/view/GLView.h"

namespace lace {

Director* Director::getInstance() {
    // Never destroyed: nodes that outlive main's scope still reach it from their destructors.
    static Director* instance = new Director();
    return instance;
}

Director::Director() {
    // The parts of the run exist from the director's first use on.
    Stage::getInstance();
}

void Director::setOpenGLView(GLView* view) {
    Stage::getInstance()->setView(view);
}
GLView* Director::getOpenGLView() const {
    return Stage::getInstance()->getView();
}
Scene* Director::getRunningScene() const {
    return Stage::getInstance()->getRunningScene();
}

Size Director::getWinSize() const {
    return Stage::getInstance()->getWinSize();
}
Size Director::getVisibleSize() const {
    return Stage::getInstance()->getVisibleSize();
}
Vec2 Director::getVisibleOrigin() const {
    return Stage::getInstance()->getVisibleOrigin();
}
void Director::setDesignSize(const Size& size) {
    Stage::getInstance()->setDesignSize(size);
}

Scheduler* Director::getScheduler() const {
    return Stage::getInstance()->getScheduler();
}
ActionManager* Director::getActionManager() const {
    return Stage::getInstance()->getActionManager();
}
EventDispatcher* Director::getEventDispatcher() const {
    return Stage::getInstance()->getEventDispatcher();
}

// The renderer and the texture cache are singletons of their own, not among the subsystems that
// reset() rebuilds.
Renderer* Director::getRenderer() const {
    return Renderer::getInstance();
}
TextureCache* Director::getTextureCache() const {
    return TextureCache::getInstance();
}

void Director::setScene(Scene* scene) {
    Stage* stage = Stage::getInstance();
    if (scene == stage->getRunningScene()) return;
    if (scene) scene->retain();
    Scene* old = stage->getRunningScene();
    if (old) {
        // The old scene leaves while it is still the running one, as its nodes expect.
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    stage->setRunningScene(scene);
    // Released when the frame ends: the caller may be code inside the old scene.
    if (old) old->autorelease();
    if (scene) {
        scene->onEnter();
        scene->onEnterTransitionDidFinish();
    }
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logWarning("Director: runWithScene needs a scene");
        return;
    }
    if (getRunningScene()) logWarning("Director: runWithScene while a scene runs; replacing it");
    setScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logWarning("Director: replaceScene needs a scene");
        return;
    }
    setScene(scene);
}

void Director::stepFrame(float dt, bool draw) {
    if (!_animating) return;
    // Background work through since the last frame is told to the game before it moves on.
    Worker::runFinished();
    _deltaTime = dt;
    if (!_paused && !_ended) getScheduler()->update(dt);
    if (draw) drawScene();
    AutoreleasePool::getInstance().clear();
    ++_totalFrames;
}

void Director::drawScene() {
    GLView* view = getOpenGLView();
    Scene* scene = getRunningScene();
    if (!view || !view->isOpen() || !scene) return;
    if (GLView::getCurrent() != view) view->makeCurrent();
    Renderer* renderer = Renderer::getInstance();
    view->beginFrame();
    renderer->clear(_clearColor);
    if (_backdrop) _backdrop->visit(renderer, Mat4(), 0);
    scene->visit(renderer, Mat4(), 0);
    renderer->render();
    view->endFrame();
}

void Director::setBackdrop(Node* node) {
    if (node == _backdrop) return;
    if (node) node->retain();
    if (_backdrop) _backdrop->release();
    _backdrop = node;
}

void Director::pause() {
    _paused = true;
}
void Director::resume() {
    _paused = false;
}

void Director::end() {
    if (_ended) return;
    _ended = true;
    // The game that quits is told how its last saves went while it is still there.
    Worker::finish();
    setScene(nullptr);
}

void Director::reset() {
    // What is still being written belongs to the game being let go: it is finished first.
    Worker::finish();
    setScene(nullptr);
    setBackdrop(nullptr);
    Stage* stage = Stage::getInstance();
    stage->releaseParts();
    // Releasing objects may autorelease others; drain until nothing is left.
    for (int i = 0; i < 16 && AutoreleasePool::getInstance().size() > 0; ++i)
        AutoreleasePool::getInstance().clear();
    stage->createParts();
    NotificationCenter::getInstance()->removeEverything();
    stage->setView(nullptr);
    stage->setDesignSize(Stage::kDefaultDesignSize);
    _clearColor = Color4F(0, 0, 0, 1);
    _animationInterval = 1.0 / 60;
    _totalFrames = 0;
    _deltaTime = 0;
    _paused = false;
    _ended = false;
    _animating = true;
    // A handler may add or remove handlers: one added now runs from the next reset on, one
    // removed now does not run.
    std::vector<void*> owners;
    for (const auto& h : _resetHandlers)
        owners.push_back(h.first);
    for (void* owner : owners) {
        auto it = std::find_if(_resetHandlers.begin(), _resetHandlers.end(),
                               [owner](const auto& h) { return h.first == owner; });
        if (it == _resetHandlers.end()) continue;
        std::function<void()> handler = it->second;
        handler();
    }
}

void Director::addResetHandler(void* owner, std::function<void()> handler) {
    for (auto& h : _resetHandlers) {
        if (h.first == owner) {
            // Replaced in place, so the owner keeps its turn in the running order.
            h.second = std::move(handler);
            return;
        }
    }
    _resetHandlers.emplace_back(owner, std::move(handler));
}

void Director::removeResetHandler(void* owner) {
    std::erase_if(_resetHandlers, [owner](const auto& h) { return h.first == owner; });
}

}  // namespace lace
