#include "lace/scene/Stage.h"

#include "lace/events/EventDispatcher.h"
#include "lace/events/ListenerOrder.h"
#include "lace/scene/ActionManager.h"
#include "lace/scene/Scene.h"
#include "lace/scene/Scheduler.h"
#include "lace/view/GLView.h"

namespace lace {

namespace {

// Drawing order: children behind (z < 0), the node, children in front.
void numberSubtree(const Node* node, std::unordered_map<const Node*, int>& index, int& next) {
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberSubtree(children[i], index, next);
    index[node] = next++;
    for (; i < children.size(); ++i)
        numberSubtree(children[i], index, next);
}

// The running scene's nodes, as the dispatcher's scene-graph listeners need them.
class RunningSceneOrder final : public ListenerOrder {
public:
    bool isRunning(const Node* node) const override { return node->isRunning(); }
    void numberInDrawingOrder(std::unordered_map<const Node*, int>& index) const override {
        if (Scene* scene = Stage::getInstance()->getRunningScene()) {
            int next = 0;
            numberSubtree(scene, index, next);
        }
    }
};

const RunningSceneOrder g_runningSceneOrder;

}  // namespace

Stage* Stage::getInstance() {
    // Never destroyed: nodes that outlive main's scope still reach it from their destructors.
    static Stage* instance = new Stage();
    return instance;
}

Stage::Stage() {
    createParts();
}

void Stage::createParts() {
    _scheduler = Scheduler::create();
    _scheduler->retain();
    _actionManager = ActionManager::create();
    _actionManager->retain();
    _eventDispatcher = EventDispatcher::create();
    _eventDispatcher->retain();
    _eventDispatcher->setListenerOrder(&g_runningSceneOrder);
    // Actions step before every other update of the frame.
    _scheduler->scheduleUpdate(_actionManager, Scheduler::PRIORITY_SYSTEM, false);
}

void Stage::releaseParts() {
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

void Stage::setView(GLView* view) {
    if (view == _view) return;
    if (view) view->retain();
    if (_view) _view->release();
    _view = view;
}

Size Stage::getWinSize() const {
    if (_view) {
        Size s = _view->getDesignResolutionSize();
        if (s.width > 0 && s.height > 0) return s;
    }
    return _designSize;
}

Size Stage::getVisibleSize() const {
    if (_view && _view->getDesignResolutionSize().width > 0) return _view->getVisibleSize();
    return _designSize;
}

Vec2 Stage::getVisibleOrigin() const {
    if (_view && _view->getDesignResolutionSize().width > 0) return _view->getVisibleOrigin();
    return Vec2();
}

}  // namespace lace
