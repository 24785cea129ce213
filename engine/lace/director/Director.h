// The frame loop and the owner of the per-run singletons.
//
// How it works: the host calls stepFrame(dt, draw) once a frame, after it has
// delivered that frame's input to the event dispatcher. A frame then runs the
// scheduler (actions first, then per-frame updates by priority, then timers),
// draws the running scene if asked (renderer clear, scene visit, render; the
// host presents), and drains the autorelease pool.
//
// What the nodes see of the run (the running scene, the view, the design size and the
// scheduler, action manager and dispatcher) is kept on the Stage below the director.
//
// Scenes: runWithScene and replaceScene swap at once, with no transition: the
// old scene gets onExit and cleanup now and is released at the end of the frame
// (so code still running inside it stays valid); the new scene gets onEnter now.
//
// Without a view (tests, logic-only runs) nothing is drawn and the design size
// is the one given to setDesignSize (768 x 1024 by default). reset() tears
// everything down so that the next test starts clean; objects that outlive it
// (process-wide ones) take their places in the new scheduler and dispatcher
// again through a reset handler.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "lace/base/Color.h"
#include "lace/base/Geometry.h"

namespace lace {

class ActionManager;
class EventDispatcher;
class GLView;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

class Director {
public:
    static Director* getInstance();

    void setOpenGLView(GLView* view);  // retained; null to run without one
    GLView* getOpenGLView() const;

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const;

    // The design size (the view's design resolution, or the logic-only size).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Used while there is no view.
    void setDesignSize(const Size& size);

    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;
    Renderer* getRenderer() const;
    TextureCache* getTextureCache() const;

    // Frames completed so far.
    uint64_t getTotalFrames() const { return _totalFrames; }
    // dt of the frame being run (or the last one).
    float getDeltaTime() const { return _deltaTime; }

    void stepFrame(float dt, bool draw);
    // Draws the running scene now (nothing without an open view); does not present.
    void drawScene();
    // What each drawn frame starts from: opaque black, unless a host shows something
    // behind a transparent frame (the page's camera picture).
    void setClearColor(const Color4F& color) { _clearColor = color; }
    Color4F getClearColor() const { return _clearColor; }
    // What a host shows behind the running scene (the desktop's live camera picture): drawn
    // after the clear and before the scene, in scene coordinates, whatever scene runs.
    // Retained; null for none. A reset drops it.
    void setBackdrop(Node* node);
    Node* getBackdrop() const { return _backdrop; }

    // The frame loop: while stopped (the application in the background), stepFrame runs
    // nothing at all and counts no frame.
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }

    // While paused, frames still run and draw but time stands still for the scheduler.
    void pause();
    void resume();
    bool isPaused() const { return _paused; }

    // The game quits: the running scene exits; the host stops after this frame.
    void end();
    bool isEnded() const { return _ended; }

    // Tears everything down: the scene exits and goes, every action, schedule and
    // listener is dropped, the pool is drained, counters restart, the view is let go.
    // Then the reset handlers run, in the order added.
    void reset();

    // For an object that lives across resets and keeps a per-frame update or a listener
    // (a queue drained once a frame, the back key): the handler registers it again with the
    // new scheduler and dispatcher at the end of every reset. One handler per owner; a
    // second call replaces it. The owner removes it before it dies.
    void addResetHandler(void* owner, std::function<void()> handler);
    void removeResetHandler(void* owner);

private:
    Director();
    void setScene(Scene* scene);

    Color4F _clearColor{0, 0, 0, 1};
    Node* _backdrop = nullptr;
    double _animationInterval = 1.0 / 60;
    uint64_t _totalFrames = 0;
    float _deltaTime = 0;
    bool _paused = false;
    bool _ended = false;
    bool _animating = true;
    std::vector<std::pair<void*, std::function<void()>>> _resetHandlers;
};

}  // namespace lace
