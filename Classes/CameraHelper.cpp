#include "CameraHelper.h"

#include <atomic>

#include "codebase/core/platform/systemfunction/CameraHost.h"
#include "codebase/core/platform/systemfunction/JniLog.h"
#include "framework/MainThreadCall.h"

std::string androidCameraSavePath;

namespace {

// Set once the queue exists: a report must never be the one to build it, off the main thread.
std::atomic<bool> s_queueReady{false};

}  // namespace

void reportCapturedPicture(bool ok, const std::string& path) {
    lace::log("%s %d %s", "Java_com_common_camera_CameraInterface_pictureCaptureNative", ok ? 1 : 0,
              path.c_str());
    if (!s_queueReady.load()) {
        lace::log("reportCapturedPicture: no camera was opened; report dropped");
        return;
    }
    // The lambda refers to path by reference, so it has to run before pushMesssage returns.
    MainThreadCall::getInstance().pushMesssage(0, [&] { androidCameraSavePath = path; });
}

CameraHelper& CameraHelper::getInstance() {
    static CameraHelper* instance = new CameraHelper();
    return *instance;
}

CameraHelper::CameraHelper() {
    MainThreadCall& queue = MainThreadCall::getInstance();
    queue.addCaptureHandler(this, [] { CameraHelper::getInstance().captureEnd(); });
    s_queueReady.store(true);
}

void CameraHelper::callHost(const char* method, const char* operation) {
    // An empty function means that the host offers no such method; the call is then only logged.
    if (std::function<void()> call = CameraHost::find(method)) {
        jniLogError("JNI: %s method exit!", operation);
        call();
    } else {
        jniLogError("JNI: %s method not exit!", operation);
    }
}

void CameraHelper::open() {
    callHost("openCamera", "open");
}

void CameraHelper::close() {
    callHost("closeCamera", "close");
}

void CameraHelper::swapFrontAndBackCameras() {
    callHost("switchCamera", "swapFrontAndBackCameras");
}

void CameraHelper::capture() {
    callHost("capture", "capture");
}

std::string CameraHelper::stillPicture() const {
    return CameraHost::findStillPicture();
}

bool CameraHelper::takesDroppedPictures() const {
    return CameraHost::findTakesDroppedPictures();
}

void CameraHelper::captureEnd() {
    std::string path;
    MainThreadCall::getInstance().readShared([&] { path = androidCameraSavePath; });
    lace::log("%s %s", "captureEnd", path.c_str());
    if (!_callback) return;
    // A picture used once: its texture stays out of the cache and goes with the photo. It
    // comes from outside (the camera's file, or one the player dropped): bounded.
    lace::Image* image = path.empty() ? nullptr : lace::Image::createWithOutsideFile(path);
    lace::Texture2D* texture = image ? lace::Texture2D::createWithImage(image) : nullptr;
    if (!texture) {
        lace::log("%s get texture from file %s failed", "captureEnd", path.c_str());
        _callback->captureFailed();
        return;
    }
    _callback->completeCapture(texture);
}
