/*
 * Formats a printf-style message into a fixed buffer, cutting it after 1023 characters, and writes
 * it to the log of the platform built for.
 */
#include "codebase/core/platform/systemfunction/JniLog.h"

#include <cstdarg>
#include <cstdio>

#ifdef __ANDROID__
#include <android/log.h>
#else
#include "lace/lace.h"
#endif

void jniLogError(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
#ifdef __ANDROID__
    __android_log_write(ANDROID_LOG_ERROR, "from jni", line);
#else
    lace::log("from jni: %s", line);
#endif
}
