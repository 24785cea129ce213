#include "desktop/bridges/DesktopBridges.h"

#include "desktop/bridges/CameraHost_Desktop.h"
#include "desktop/bridges/SystemFunctionManager_Desktop.h"

void installDesktopBridges() {
    if (!SystemFunctionManager::hasInstance())
        SystemFunctionManager::install(new SystemFunctionManager_Desktop());
    if (!CameraHost::getInstalled()) CameraHost::install(new CameraHost_Desktop());
}

bool setDesktopCameraPicture(const std::string& path) {
    auto* camera = dynamic_cast<CameraHost_Desktop*>(CameraHost::getInstalled());
    if (!camera) {
        if (CameraHost::getInstalled()) return false;
        camera = new CameraHost_Desktop();
        CameraHost::install(camera);
    }
    camera->setPicture(path);
    return true;
}
