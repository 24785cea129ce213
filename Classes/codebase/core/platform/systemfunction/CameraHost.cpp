/*
 * Keeps the one installed camera host and passes lookups to it under a single lock, giving an
 * empty answer when there is none.
 */
#include "codebase/core/platform/systemfunction/CameraHost.h"

#include <memory>
#include <mutex>

namespace {

// Recursive, so a host asked under the lock can call back into these functions on the same thread.
std::recursive_mutex& lock() {
    static std::recursive_mutex m;
    return m;
}

// Never destroyed: a host thread may still be about to report when static objects go.
std::unique_ptr<CameraHost>& installed() {
    static auto* host = new std::unique_ptr<CameraHost>();
    return *host;
}

}  // namespace

void CameraHost::install(CameraHost* host) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    // Installing the same host again must do nothing: reset() would delete the object and keep its
    // dangling pointer. Installing null removes the host.
    if (installed().get() != host) installed().reset(host);
}

CameraHost* CameraHost::getInstalled() {
    std::lock_guard<std::recursive_mutex> guard(lock());
    return installed().get();
}

std::function<void()> CameraHost::find(const char* name) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    // The lock covers the lookup alone; the caller runs the returned function after it is
    // released.
    return installed() ? installed()->findStaticMethod(name) : std::function<void()>();
}

std::string CameraHost::findStillPicture() {
    std::lock_guard<std::recursive_mutex> guard(lock());
    return installed() ? installed()->stillPicture() : std::string();
}

bool CameraHost::findTakesDroppedPictures() {
    std::lock_guard<std::recursive_mutex> guard(lock());
    return installed() && installed()->takesDroppedPictures();
}
