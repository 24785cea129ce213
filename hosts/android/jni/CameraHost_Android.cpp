/*
 * Lets the game call the host's static camera methods and passes the host's picture results back.
 * JNI_OnLoad looks for the class and installs the host object; findStaticMethod then turns a
 * method name into a callable, which is empty when the thread has no environment or the class or
 * method is missing. Results return separately, through pictureCaptureNative, which hands them to
 * reportCapturedPicture on the thread the host called from.
 */
#include "android/jni/CameraHost_Android.h"

#include <string>

#include "CameraHelper.h"
#include "android/jni/JniEnv.h"
#include "codebase/core/platform/systemfunction/JniLog.h"

CameraHost_Android::CameraHost_Android(JavaVM* vm, jclass cameraClass)
    : _vm(vm), _class(cameraClass) {}

CameraHost_Android::~CameraHost_Android() {
    if (!_class) return;
    if (JNIEnv* env = currentEnv()) env->DeleteGlobalRef(_class);
}

JNIEnv* CameraHost_Android::currentEnv() {
    return currentJniEnv(_vm);
}

jclass CameraHost_Android::cameraClass(JNIEnv* env) {
    if (_class) return _class;
    jclass local = env->FindClass(kClassName);
    if (!local) {
        // A host without the class: the pending NoClassDefFoundError must not reach it.
        env->ExceptionClear();
        return nullptr;
    }
    // A local reference is tied to its thread and native call, so the cached one has to be global;
    // the destructor deletes it.
    _class = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return _class;
}

std::function<void()> CameraHost_Android::findStaticMethod(const char* name) {
    JNIEnv* env = currentEnv();
    if (!env) return {};
    jclass clazz = cameraClass(env);
    if (!clazz) return {};
    jmethodID method = env->GetStaticMethodID(clazz, name, "()V");
    if (!method) {
        env->ExceptionClear();
        return {};
    }
    // An env belongs to one thread, so it is fetched again when the callable runs. The callable
    // holds this and the class reference, and so must not outlive the host object.
    return [this, clazz, method, what = std::string(name)] {
        JNIEnv* callEnv = currentEnv();
        if (!callEnv) return;
        callEnv->CallStaticVoidMethod(clazz, method);
        if (callEnv->ExceptionCheck()) {
            callEnv->ExceptionClear();
            jniLogError("%s threw an exception", what.c_str());
        }
    };
}

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // Looked up now, with the class loader that loads the game: a thread the host starts
    // later may only see the system's classes.
    jclass cameraClass = nullptr;
    if (jclass local = env->FindClass(CameraHost_Android::kClassName)) {
        cameraClass = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
    } else {
        // The library still loads without the class; a null one makes cameraClass try again on
        // first use.
        env->ExceptionClear();
    }
    CameraHost::install(new CameraHost_Android(vm, cameraClass));
    return JNI_VERSION_1_6;
}

// A static native method of the host's camera class; any thread.
JNIEXPORT void JNICALL Java_com_common_camera_CameraInterface_pictureCaptureNative(JNIEnv* env,
                                                                                   jclass /*clazz*/,
                                                                                   jboolean ok,
                                                                                   jstring path) {
    // Stays empty when the host passes a null path.
    std::string picture;
    if (path) {
        if (const char* chars = env->GetStringUTFChars(path, nullptr)) {
            picture = chars;
            env->ReleaseStringUTFChars(path, chars);
        }
    }
    reportCapturedPicture(ok == JNI_TRUE, picture);
}

}  // extern "C"
