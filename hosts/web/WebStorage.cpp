#include "web/WebStorage.h"

#include <emscripten/emscripten.h>

#include "lace/lace.h"

extern "C" {
void web_storage_write_back();
}

namespace orvanta::web {

namespace {
bool g_stale = false;
bool g_writing = false;
// After a refused write-back, frames to wait before the next try.
int g_waitFrames = 0;
constexpr int kRetryFrames = 120;

void writeBackIfStale() {
    if (!g_stale || g_writing || g_waitFrames > 0) return;
    g_stale = false;
    g_writing = true;
    web_storage_write_back();
}
}  // namespace

void WebStorage::start() {
    lace::FileUtils::getInstance()->setChangeListener([](const std::string&) { g_stale = true; });
}

void WebStorage::afterFrame() {
    if (g_waitFrames > 0) --g_waitFrames;
    writeBackIfStale();
}

void WebStorage::writeBackNow() {
    g_waitFrames = 0;
    writeBackIfStale();
}

void WebStorage::writeBackEnded(bool ok) {
    g_writing = false;
    if (!ok) {
        lace::log("web: the browser's storage refused the write-back; trying again later");
        g_stale = true;
        g_waitFrames = kRetryFrames;
        return;
    }
    // What changed while this one ran goes now: the page may be hidden and run no frame.
    writeBackIfStale();
}

}  // namespace orvanta::web

extern "C" EMSCRIPTEN_KEEPALIVE void webStorageWriteBackEnded(int ok) {
    orvanta::web::WebStorage::writeBackEnded(ok != 0);
}
