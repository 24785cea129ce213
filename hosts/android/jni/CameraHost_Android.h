// The camera over JNI: the static methods of the host class
// "com/common/camera/CameraInterface", found by name on each call, and the native entry
// its pictureCaptureNative is bound to. The form is installed when a Java VM loads the
// game library (JNI_OnLoad), so the calls run on whatever thread asks, attached to the VM.
#pragma once

#include <jni.h>

#include "codebase/core/platform/systemfunction/CameraHost.h"

class CameraHost_Android : public CameraHost {
public:
    static constexpr const char* kClassName = "com/common/camera/CameraInterface";

    // cameraClass: a global reference to the host class, or null to look it up on first use.
    CameraHost_Android(JavaVM* vm, jclass cameraClass);
    ~CameraHost_Android() override;

    std::function<void()> findStaticMethod(const char* name) override;

private:
    // The calling thread's env, attaching the thread when the VM does not know it yet.
    [[nodiscard]] JNIEnv* currentEnv();
    jclass cameraClass(JNIEnv* env);

    JavaVM* _vm = nullptr;
    jclass _class = nullptr;
};

extern "C" {
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
JNIEXPORT void JNICALL Java_com_common_camera_CameraInterface_pictureCaptureNative(JNIEnv* env,
                                                                                   jclass clazz,
                                                                                   jboolean ok,
                                                                                   jstring path);
}
