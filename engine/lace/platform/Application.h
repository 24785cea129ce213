// The application object: what the platform calls when the drawing surface exists and
// when the program leaves or regains the foreground. The game subclasses it once and
// names the subclass with LACE_APPLICATION_MAIN in one of its sources; the host creates
// it through laceCreateApplication() and runs the frame loop itself.
//
// Beyond the three callbacks, the host's command line reaches a few things only the
// game knows (canvas points in scripts, autoplay, the monkey).
// Each is a virtual that answers "not available" here, so a host without a game, or a
// game that has not built one yet, says so instead of failing silently.
#pragma once

#include <cstdint>

#include "lace/base/Geometry.h"
#include "lace/platform/WindowFit.h"

namespace lace {

class FrameDriver;

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The most recently created application still alive, or null.
    static Application* getInstance();

    // Once, after the view exists and is the director's view. False stops the program.
    [[nodiscard]] virtual bool applicationDidFinishLaunching();
    virtual void applicationDidEnterBackground();
    virtual void applicationWillEnterForeground();

    // --- seams the host's options reach ------------------------------------
    // Script points written c(X,Y,FLAGS): the game's canvas point as a scene point.
    virtual bool supportsCanvasPoints() const;
    virtual Vec2 canvasToScene(const Vec2& canvas, bool top, bool bottom, bool left, bool right);
    // The frame shapes the game lays itself out for; a host given a screen of another shape
    // draws the nearest of them letterboxed (nearestFrame). Every shape here.
    virtual FrameShapes frameShapes() const;
    // --autoplay and --monkey N: a driver the host steps before every frame, or null.
    [[nodiscard]] virtual FrameDriver* createAutoplay();
    [[nodiscard]] virtual FrameDriver* createMonkey(int events, uint32_t seed);
};

}  // namespace lace

// The factory every game defines (through LACE_APPLICATION_MAIN) and hosts call.
extern "C" lace::Application* laceCreateApplication();

#define LACE_APPLICATION_MAIN(ClassName)                    \
    extern "C" lace::Application* laceCreateApplication() { \
        return new ClassName();                             \
    }
