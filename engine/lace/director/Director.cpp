#include "lace/director/Director.h"

#include <algorithm>

#include "lace/actions/ActionManager.h"
#include "lace/base/Log.h"
#include "lace/base/Ref.h"
#include "lace/director/NotificationCenter.h"
#include "lace/director/Scheduler.h"
#include "lace/events/EventDispatcher.h"
#include "lace/platform/GLView.h"
#include "lace/renderer/Renderer.h"
#include "lace/renderer/TextureCache.h"
#include "lace/scene/Scene.h"

namespace lace {

Director* Director::getInstance() {
    // Never destroyed: nodes that outlive main's scope still reach it from their destructors.
    static Director* instance = new Director();
    return instance;
}

Director::Director() {
    createSubsystems();
}

void Director::createSubsystems() {
    _scheduler = Scheduler::create();
    _scheduler->retain();
    _actionManager = ActionManager::create();
    _actionManager->retain();
    _eventDispatcher = EventDispatcher::create();
    _eventDispatcher->retain();
    // Actions step before every other update of the frame.
    _scheduler->scheduleUpdate(_actionManager, Scheduler::PRIORITY_SYSTEM, false);
}

void Director::destroySubsystems() {
    // Null the fields first: nodes dying below look these up and must find nothing stale.
    Scheduler* scheduler = _scheduler;
    ActionManager* actions = _actionManager;
    EventDispatcher* dispatcher = _eventDispatcher;
    actions->removeAllActions();
    scheduler->unscheduleAll();
    dispatcher->removeAllEventListeners();
    _scheduler = nullptr;
    _actionManager = nullptr;
    _eventDispatcher = nullptr;
    actions->release();
    scheduler->release();
    dispatcher->release();
}

void Director::setOpenGLView(GLView* view) {
    if (view == _view) return;
    if (view) view->retain();
    if (_view) _view->release();
    _view = view;
}

Size Director::getWinSize() const {
    if (_view) {
        Size s = _view->getDesignResolutionSize();
        if (s.width > 0 && s.height > 0) return s;
    }
    return _designSize;
}

Size Director::getVisibleSize() const {
    if (_view && _view->getDesignResolutionSize().width > 0) return _view->getVisibleSize();
    return _designSize;
}

Vec2 Director::getVisibleOrigin() const {
    if (_view && _view->getDesignResolutionSize().width > 0) return _view->getVisibleOrigin();
    return Vec2();
}

Renderer* Director::getRenderer() const {
    return Renderer::getInstance();
}
TextureCache* Director::getTextureCache() const {
    return TextureCache::getInstance();
}

void Director::setScene(Scene* scene) {
    if (scene == _runningScene) return;
    if (scene) scene->retain();
    Scene* old = _runningScene;
    if (old) {
        // The old scene leaves while it is still the running one, as its nodes expect.
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    _runningScene = scene;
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
    if (_runningScene) logWarning("Director: runWithScene while a scene runs; replacing it");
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
    _deltaTime = dt;
    if (!_paused && !_ended) _scheduler->update(dt);
    if (draw) drawScene();
    AutoreleasePool::getInstance().clear();
    ++_totalFrames;
}

void Director::drawScene() {
    if (!_view || !_view->isOpen() || !_runningScene) return;
    if (GLView::getCurrent() != _view) _view->makeCurrent();
    Renderer* renderer = Renderer::getInstance();
    _view->beginFrame();
    renderer->clear(_clearColor);
    if (_backdrop) _backdrop->visit(renderer, Mat4(), 0);
    _runningScene->visit(renderer, Mat4(), 0);
    renderer->render();
    _view->endFrame();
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
    setScene(nullptr);
}

void Director::reset() {
    setScene(nullptr);
    setBackdrop(nullptr);
    destroySubsystems();
    // Releasing objects may autorelease others; drain until nothing is left.
    for (int i = 0; i < 16 && AutoreleasePool::getInstance().size() > 0; ++i)
        AutoreleasePool::getInstance().clear();
    createSubsystems();
    NotificationCenter::getInstance()->removeEverything();
    setOpenGLView(nullptr);
    _designSize = Size(768, 1024);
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
