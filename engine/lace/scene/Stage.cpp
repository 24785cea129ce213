#include "lace/scene/Stage.h"

#include "lace/events/EventDispatcher.h"
#include "lace/scene/ActionManager.h"
#include "lace/scene/Scheduler.h"
#include "lace/view/GLView.h"

namespace lace {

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
