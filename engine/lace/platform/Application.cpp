/*
 * Keeps track of the current application object and supplies the default answers a game overrides.
 */
#include "lace/platform/Application.h"

#include "lace/platform/FrameDriver.h"

namespace lace {

namespace {
Application* g_instance = nullptr;
}

Application::Application() {
    g_instance = this;
}

Application::~Application() {
    // Cleared only if this object is still the registered one, so destroying an older application
    // does not unregister a newer one.
    if (g_instance == this) g_instance = nullptr;
}

Application* Application::getInstance() {
    return g_instance;
}

bool Application::applicationDidFinishLaunching() {
    return true;
}
void Application::applicationDidEnterBackground() {}
void Application::applicationWillEnterForeground() {}

FrameShapes Application::frameShapes() const {
    return {};
}
bool Application::supportsCanvasPoints() const {
    return false;
}
Vec2 Application::canvasToScene(const Vec2& canvas, bool, bool, bool, bool) {
    return canvas;
}
FrameDriver* Application::createAutoplay() {
    return nullptr;
}
FrameDriver* Application::createMonkey(int, uint32_t) {
    return nullptr;
}

}  // namespace lace
