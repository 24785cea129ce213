// The camera path of the photo booth. The screen has the host open its camera and take a
// picture; the host saves the picture to a file and reports the path from a thread of its
// own (reportCapturedPicture, behind the native entry the host calls). The report stores the
// path and queues message 0 on MainThreadCall under its lock; in the next frame the main
// thread hands it to captureEnd, which reads the file into a texture and gives it to the
// capture callback (the booth). All picture work happens on the main thread.
#pragma once

#include <string>

#include "lace/lace.h"

// What the booth hears from the camera bridge.
class CaptureCallback {
public:
    virtual ~CaptureCallback() = default;
    // The captured picture is ready.
    virtual void completeCapture(lace::Texture2D* texture) = 0;
    // Never called in this game.
    virtual void saveToAlbum(bool ok) = 0;
    // The reported picture cannot be read (missing, broken, too large, a kind the decoder
    // does not take): the callback may ask for another.
    virtual void captureFailed() {}
};

// The path of the last picture the host reported; guarded by MainThreadCall's lock.
extern std::string androidCameraSavePath;

// The host's report that a picture has been saved; any thread. The flag is only logged:
// whether a picture exists is decided by reading the file.
void reportCapturedPicture(bool ok, const std::string& path);

class CameraHelper {
public:
    // Built on first use, on the main thread (with the main-loop queue), never destroyed.
    static CameraHelper& getInstance();
    virtual ~CameraHelper() = default;

    // The host's "openCamera", "closeCamera", "switchCamera" and "capture".
    virtual void open();
    virtual void close();
    virtual void swapFrontAndBackCameras();
    virtual void capture();
    // Main thread, from the queue: the reported file as a texture, to the callback.
    virtual void captureEnd();
    virtual void saveToAlbum(lace::Image* /*image*/) {}
    virtual void saveCall(bool /*ok*/) {}
    virtual bool isCameraEnable() { return true; }
    virtual lace::Texture2D* getCaptureTex() { return nullptr; }
    // What the host says the booth shows before the shutter (CameraHost's stillPicture),
    // and whether a picture can be dropped on its window.
    std::string stillPicture() const;
    bool takesDroppedPictures() const;

    // Not owned; null for none.
    void setCaptureCall(CaptureCallback* callback) { _callback = callback; }
    CaptureCallback* getCaptureCall() const { return _callback; }

protected:
    CameraHelper();

private:
    // Looks the host's method up and calls it, logging which (operation names the log line).
    void callHost(const char* method, const char* operation);

    CaptureCallback* _callback = nullptr;
};
