// Drives a run frame by frame, the same way in the window, headless and in tests.
//
// How it works: input waits in a queue and is delivered in the input phase of the next
// frame that runs; a frame is then the director's step (scheduler, actions, drawing when
// asked, the autorelease pool). Frames count from 0, the trace and the virtual clock
// follow them. In the background no frame runs, so queued input waits. A script is
// played command by command between frames (see Script.h for what each one steps).
// Outside hooks (the window's event pump, presenting, pacing) run after every frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lace/base/Geometry.h"
#include "lace/platform/FrameDriver.h"
#include "lace/platform/WindowInput.h"
#include "runner/Script.h"

namespace lace {
class Application;
class GLView;
class Image;
}  // namespace lace

namespace orvanta {

struct RunConfig {
    std::string screenshotDir = ".";
    // Headless runs draw only what a shot needs; a window draws every frame.
    bool drawEveryFrame = false;
    // The screen the frame shows in, when the frame is the nearest supported shape of a
    // screen of another (lace::nearestFrame): script points are the screen's pixels and a
    // shot is the screen, the frame letterboxed in it. Empty: the frame is the screen.
    lace::Size screen;
};

class Runner : public lace::HostInput {
public:
    Runner(lace::GLView* view, lace::Application* app, RunConfig config);
    ~Runner() override;

    // --- input, delivered in the next frame's input phase -----------------
    void touchDown(int id, const lace::Vec2& scenePoint) override;
    void touchMove(int id, const lace::Vec2& scenePoint) override;
    void touchUp(int id, const lace::Vec2& scenePoint) override;
    void touchCancel(int id, const lace::Vec2& scenePoint) override;
    // What a window delivers: a touch of a finger, a mouse or a pen (the drivers' and the
    // script's are fingers).
    void touch(lace::TouchPhase phase, int id, const lace::Vec2& scenePoint,
               lace::TouchSource source = lace::TouchSource::FINGER);
    void keyBack() override;  // pressed and released
    void key(bool pressed);
    lace::Vec2 screenToScene(const lace::Vec2& pixels) const override;
    // A script point as a scene point (canvas points through the application, screen
    // points through the letterbox).
    lace::Vec2 toScene(const ScriptPoint& p) const;
    // Where the frame lies on the screen, in screen pixels from the top left.
    lace::Rect frameOnScreen() const;

    // --- frames ----------------------------------------------------------
    // Runs one frame; false (and nothing runs) in the background or once stopped.
    bool stepFrame();
    void stepFrames(long long n);
    uint64_t frameCount() const { return _frame; }
    void setDriver(lace::FrameDriver* driver) { _driver = driver; }
    lace::FrameDriver* getDriver() const { return _driver; }

    // --- the application leaving and regaining the foreground ------------
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return _background; }

    // --- stopping ----------------------------------------------------------
    // The window was closed, the game ended the director, SIGTERM/SIGINT came (Signals.h)
    // or the trace could not be written: no further frame runs.
    void requestStop() { _stopRequested = true; }
    bool isStopped() const;
    // When the game ends the director (its own quit), launch it again at the next frame
    // instead of stopping: the engine is reset, the view put back and the application's
    // launch run once more, as a player opens the game again. The monkey asks for it.
    void setRelaunchAfterQuit(bool on) { _relaunchAfterQuit = on; }
    int relaunchCount() const { return _relaunches; }

    // --- output ----------------------------------------------------------
    // Draws the current state and writes it as PNG; false and *error on failure.
    [[nodiscard]] bool shot(const std::string& path, std::string* error);
    [[nodiscard]] bool dump(const std::string& path, std::string* error);
    // The current state drawn now, read back (for the harness's comparisons).
    [[nodiscard]] bool capture(lace::Image* image);

    // --- the script's gestures at scene points (fingers; touch id 0 unless given), each
    // stepping its frames ---
    void down(const lace::Vec2& at, int id = 0);
    void move(const lace::Vec2& at, int id = 0);
    void up(const lace::Vec2& at, int id = 0);
    void tap(const lace::Vec2& at);  // down, one frame, up, one frame
    // A down, `frames` moves along the line (the last exactly at `to`), an up.
    void drag(const lace::Vec2& from, const lace::Vec2& to, long long frames);
    void pressBack();

    // --- scripts ---------------------------------------------------------
    // Plays the commands; 0, or 1 (with *error) when a shot or dump cannot be written.
    // Commands the runner does not know (window-only ones) go to platformCommand.
    int runScript(const std::vector<Command>& commands, std::string* error);
    int runCommand(const Command& command, std::string* error);
    std::function<bool(const Command&, std::string* error)> platformCommand;
    // Where `drop FILE` goes, as a file dropped on the window does; no frame runs for it.
    std::function<void(const std::string& path)> fileDropped;

    // Runs after every frame (the window presents, pumps its events and paces here).
    std::function<void()> afterFrame;

    lace::GLView* getView() const { return _view; }
    lace::Application* getApplication() const { return _app; }
    void setApplication(lace::Application* app) { _app = app; }

private:
    struct Pending {
        bool isKey = false;
        lace::TouchPhase phase = lace::TouchPhase::BEGAN;
        int id = 0;
        lace::Vec2 at;
        lace::TouchSource source = lace::TouchSource::FINGER;
        bool pressed = false;
    };
    void deliver(const Pending& p);
    [[nodiscard]] bool drawNow();
    void relaunch();

    lace::GLView* _view;
    lace::Application* _app;
    RunConfig _config;
    std::vector<Pending> _pending;
    lace::FrameDriver* _driver = nullptr;
    uint64_t _frame = 0;
    bool _background = false;
    bool _stopRequested = false;
    bool _scriptStopLogged = false;
    bool _relaunchAfterQuit = false;
    int _relaunches = 0;
};

// Makes dir and its parents; false and *error when it cannot be made.
[[nodiscard]] bool makeDirectories(const std::string& dir, std::string* error);

}  // namespace orvanta
