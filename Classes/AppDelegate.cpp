/*
 * Launches the game on the view the host has made, then answers the host's calls for pausing,
 * resuming, frame shapes, script points and autoplay. VisibleRect links these: launch sets it up
 * from the frame size and the canvas, and script points are converted by it, so canvasToScene
 * needs launch to have run first.
 */
#include "AppDelegate.h"

#include "Autoplay.h"
#include "GameControl.h"
#include "LoadingLayer.h"
#include "autoplay/WeddingPlan.h"
#include "framework/VisibleRect.h"
#include "framework/SoundPlayer.h"


AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

bool AppDelegate::applicationDidFinishLaunching() {
    lace::Director* director = lace::Director::getInstance();
    // The host gives the game its view and its bridges before it launches.
    lace::GLView* view = director->getOpenGLView();
    // Without a view, launch still returns true but sets no search paths and starts no scene.
    if (!view) {
        lace::log("AppDelegate: no view to draw into");
        return true;
    }
    director->setAnimationInterval(1.0 / 60);

    VisibleRect::setupVisibleRect(view->getFrameSize(), lace::Size(768, 1024));
    const lace::Size& real = VisibleRect::getRealDesignSize();
    view->setDesignResolutionSize(real.width, real.height, lace::ResolutionPolicy::NO_BORDER);

    lace::FileUtils::getInstance()->setSearchPaths(
        {"button", "images", "images/bg", "images/cake", "images/dressup", "images/makeup",
         "images/card", "btn_decoration", "particle", "sound"});

    // Comes after the design size and search paths, so the scene finds both settled when it is
    // made.
    GameControl::getInstance().changeScene(LoadingLayer::scene());

    view->makeCurrent();
    // The clear goes to the current context, hence makeCurrent just before it.
    director->getRenderer()->clear(lace::Color4F(0, 0, 0, 0),
                                   lace::Renderer::CLEAR_COLOR | lace::Renderer::CLEAR_STENCIL);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    // The host stops the frame loop itself.
    SoundPlayer::getInstance().pauseBackGroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    SoundPlayer::getInstance().resumeBackGroundMusic();
}

lace::FrameShapes AppDelegate::frameShapes() const {
    return {VisibleRect::kWidestShape, VisibleRect::kTallestShape};
}

lace::Vec2 AppDelegate::canvasToScene(const lace::Vec2& canvas, bool top, bool bottom, bool left,
                                      bool right) {
    return VisibleRect::getRealPoint(canvas.x, canvas.y, top, bottom, left, right);
}

lace::FrameDriver* AppDelegate::createAutoplay() {
    return new Autoplay(autoplay::weddingPlan());
}

LACE_APPLICATION_MAIN(AppDelegate)
