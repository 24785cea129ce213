// What the nodes of a run stand on: the running scene, the view it shows in, the design
// size, and the scheduler, action manager and event dispatcher every node uses.
//
// How it works: the director drives the run (frames, scene swaps, reset) and keeps its
// state here; the scene graph reaches it through Stage::getInstance() and so never sees
// the director. The three parts are made with the stage and made anew by the director's
// reset; while they are being let go the stage hands out null, so nodes dying then find
// nothing stale.
#pragma once

#include "lace/base/Geometry.h"

namespace lace {

class ActionManager;
class EventDispatcher;
class GLView;
class Scene;
class Scheduler;

class Stage {
public:
    static Stage* getInstance();

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    // Drops every action, schedule and listener with the parts that hold them.
    void releaseParts();
    // New, empty parts after releaseParts.
    void createParts();

    // The director retains the scene while it runs.
    Scene* getRunningScene() const { return _runningScene; }
    void setRunningScene(Scene* scene) { _runningScene = scene; }

    // Retained; null to run without one.
    void setView(GLView* view);
    GLView* getView() const { return _view; }

    // The design size (the view's design resolution, or the logic-only size).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Used while there is no view.
    void setDesignSize(const Size& size) { _designSize = size; }
    static constexpr Size kDefaultDesignSize{768, 1024};

private:
    Stage();

    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    Scene* _runningScene = nullptr;
    GLView* _view = nullptr;
    Size _designSize = kDefaultDesignSize;
};

}  // namespace lace
