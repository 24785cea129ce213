// The calling thread's JNI environment, attaching the thread to the VM when it is not yet
// (the camera reports from a host thread); null, with a log line, when that fails.
#pragma once

#include <jni.h>

[[nodiscard]] JNIEnv* currentJniEnv(JavaVM* vm);
