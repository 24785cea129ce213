#include "AppDelegate.h"

#include "Autoplay.h"
#include "GameControl.h"
#include "LoadingLayer.h"
#include "autoplay/WeddingPlan.h"
#include "codebase/core/platform/systemfunction/CameraHost.h"
#include "codebase/core/platform/systemfunction/SystemFunctionManager.h"
#include "framework/VisibleRect.h"
#include "framework/SoundPlayer.h"

#ifndef __ANDROID__
#include "codebase/core/platform/systemfunction/desktop/CameraHost_Desktop.h"
#include "codebase/core/platform/systemfunction/desktop/SystemFunctionManager_Desktop.h"
#endif


AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

bool AppDelegate::applicationDidFinishLaunching() {
    lace::Director* director = lace::Director::getInstance();
    lace::GLView* view = director->getOpenGLView();
    if (!view) {
        lace::RefPtr<lace::GLView> made(lace::GLViewSDL::create("My Game", 540, 960));
        view = made.get();
        director->setOpenGLView(view);
    }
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

#ifndef __ANDROID__
    // A device host installs its bridge through JNI; the desktop program has this one.
    if (!SystemFunctionManager::hasInstance())
        SystemFunctionManager::install(new SystemFunctionManager_Desktop());
    if (!CameraHost::getInstalled()) CameraHost::install(new CameraHost_Desktop());
#endif

    GameControl::getInstance().changeScene(LoadingLayer::scene());

    view->makeCurrent();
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

lace::Vec2 AppDelegate::canvasToScene(const lace::Vec2& canvas, bool top, bool bottom, bool left,
                                      bool right) {
    return VisibleRect::getRealPoint(canvas.x, canvas.y, top, bottom, left, right);
}

lace::FrameDriver* AppDelegate::createAutoplay() {
    return new Autoplay(autoplay::weddingPlan());
}

bool AppDelegate::setCameraImage(const std::string& path) {
#ifdef __ANDROID__
    (void)path;
    return false;
#else
    // A Java VM that loaded the game has its own camera; the program's is for the desktop.
    auto* camera = dynamic_cast<CameraHost_Desktop*>(CameraHost::getInstalled());
    if (!camera) {
        if (CameraHost::getInstalled()) return false;
        camera = new CameraHost_Desktop();
        CameraHost::install(camera);
    }
    camera->setPicture(path);
    return true;
#endif
}

LACE_APPLICATION_MAIN(AppDelegate)
