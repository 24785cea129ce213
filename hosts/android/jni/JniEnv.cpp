/*
 * Asks the VM for the thread's environment first and attaches only on JNI_EDETACHED; another
 * failure, such as an unsupported JNI version, gives null, which callers have to check for.
 */
#include "android/jni/JniEnv.h"

#include "codebase/core/platform/systemfunction/JniLog.h"

JNIEnv* currentJniEnv(JavaVM* vm) {
    if (!vm) return nullptr;
    void* env = nullptr;
    jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
            jniLogError("cannot attach this thread to the Java VM");
            return nullptr;
        }
    } else if (status != JNI_OK) {
        jniLogError("no JNI environment on this thread");
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}
