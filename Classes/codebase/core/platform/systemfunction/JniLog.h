// The host bridge's lines (the JNI code's errors, the camera's calls) go to the Android log
// at priority error under the tag "from jni"; off a device the same lines go to the
// engine's log with that tag. Plain C++, so a build without the JNI code has it too.
#pragma once

void jniLogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
