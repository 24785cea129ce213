/*
 * Fills the game's two global host slots, each only while it is empty, and passes the picture and
 * webcam settings on to the camera found there.
 */
#include "desktop/bridges/DesktopBridges.h"

#include "desktop/bridges/CameraHost_Desktop.h"
#include "desktop/bridges/SystemFunctionManager_Desktop.h"

void installDesktopBridges() {
    if (!SystemFunctionManager::hasInstance())
        SystemFunctionManager::install(new SystemFunctionManager_Desktop());
    if (!CameraHost::getInstalled()) CameraHost::install(new CameraHost_Desktop());
}

namespace {

// The desktop camera, installed when no host has one; null when a host has its own.
CameraHost_Desktop* desktopCamera() {
    auto* camera = dynamic_cast<CameraHost_Desktop*>(CameraHost::getInstalled());
    // A null cast can also mean that another host's camera is installed, so the slot itself must
    // be empty before one is made. Otherwise null is returned and both setters below answer false.
    if (!camera && !CameraHost::getInstalled()) {
        camera = new CameraHost_Desktop();
        CameraHost::install(camera);
    }
    return camera;
}

}  // namespace

bool setDesktopCameraPicture(const std::string& path) {
    CameraHost_Desktop* camera = desktopCamera();
    if (camera) camera->setPicture(path);
    return camera != nullptr;
}

bool setDesktopWebcam(const std::string& source) {
    CameraHost_Desktop* camera = desktopCamera();
    if (camera) camera->setWebcam(source);
    return camera != nullptr;
}
