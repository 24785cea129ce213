/*
 * Maps four method names to WebCamera calls, and keeps a callback registered with WebCamera from
 * construction to destruction that passes its reports to the game.
 */
#include "web/CameraHost_Web.h"

#include <string>

#include "CameraHelper.h"
#include "web/WebCamera.h"

namespace orvanta::web {

CameraHost_Web::CameraHost_Web() {
    WebCamera::setReport([](bool ok, const std::string& path) { reportCapturedPicture(ok, path); });
}

CameraHost_Web::~CameraHost_Web() {
    WebCamera::setReport(nullptr);
}

std::function<void()> CameraHost_Web::findStaticMethod(const char* name) {
    const std::string method = name;
    if (method == "openCamera") return [] { WebCamera::open(); };
    if (method == "closeCamera") return [] { WebCamera::close(); };
    if (method == "switchCamera") return [] { WebCamera::switchFacing(); };
    if (method == "capture") return [] { WebCamera::capture(); };
    // An unknown name gives an empty function, which must be tested before it is called.
    return {};
}

}  // namespace orvanta::web
