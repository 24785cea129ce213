// The game's application object: sets up the view, the frame rate, the screen
// adaptation and the asset search paths, then starts the loading screen.
// Going to the background pauses the music; coming back resumes it.
#pragma once

#include "lace/lace.h"

class AppDelegate : public lace::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    [[nodiscard]] bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Portrait frames from 3:4 to 9:20 (VisibleRect's shapes); hosts letterbox the rest.
    lace::FrameShapes frameShapes() const override;
    // Script points c(X,Y,FLAGS) are canvas points, converted as the game converts them.
    bool supportsCanvasPoints() const override { return true; }
    lace::Vec2 canvasToScene(const lace::Vec2& canvas, bool top, bool bottom, bool left,
                             bool right) override;
    // --autoplay: a first wedding played by taps.
    [[nodiscard]] lace::FrameDriver* createAutoplay() override;
};
