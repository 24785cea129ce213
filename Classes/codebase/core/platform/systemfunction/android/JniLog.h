// Errors of the JNI code go to the Android log at priority error under the tag
// "from jni"; off a device the same lines go to the engine's log with that tag.
#pragma once

void jniLogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
