/*
 * Keeps the newest picture of one webcam and hands out copies of it. start() gives the pipeline
 * library deliverTo with this object as owner; the library's thread then calls deliver(), which
 * replaces the kept frame, raises its serial and wakes the waiters. Readers pass the last serial
 * they saw to get something newer. The lock covers the frame and the running flag, but not
 * _pipeline.
 */
#include "desktop/bridges/Webcam.h"

#include <dlfcn.h>

#include <cstring>

#include "desktop/bridges/WebcamPipeline.h"
#include "lace/platform/Libraries.h"

namespace {

// The GStreamer library, loaded once for the process from beside lace; null, and why, when
// it cannot be.
const WebcamPipelineApi* pipelines(std::string* why) {
    // The load is tried once: after a failure, later calls return null with the same stored
    // reason.
    static std::once_flag once;
    static const WebcamPipelineApi* api = nullptr;
    static std::string failure;
    std::call_once(once, [] {
        std::string why;
        void* lib = lace::openBesideLace(kWebcamPipelineLibrary, &why);
        auto entry = lib ? reinterpret_cast<WebcamPipelineEntry>(dlsym(lib, kWebcamPipelineEntry))
                         : nullptr;
        if (entry) api = entry();
        if (!api)
            failure = "cannot load the webcam's library: " +
                      (lib ? std::string("it offers no pipeline") : why);
    });
    if (!api && why) *why = failure;
    return api;
}

void deliverTo(void* owner, const unsigned char* rgba, int width, int height, int stride) {
    static_cast<Webcam*>(owner)->deliver(rgba, width, height, stride);
}

}  // namespace

bool Webcam::isSupported() {
    return true;
}

Webcam::Webcam(std::string source) : _source(std::move(source)) {}

Webcam::~Webcam() {
    stop();
}

bool Webcam::start(std::string* why) {
    if (_pipeline) return true;
    const WebcamPipelineApi* api = pipelines(why);
    if (!api) return false;
    {
        // Set before the pipeline starts, since deliver() drops frames while this is false and the
        // first may come before start returns.
        std::lock_guard<std::mutex> guard(_lock);
        _running = true;
    }
    _pipeline = api->start(_source, _source == kTestSource, deliverTo, this, why);
    if (!_pipeline) {
        std::lock_guard<std::mutex> guard(_lock);
        _running = false;
        return false;
    }
    return true;
}

void Webcam::stop() {
    {
        std::lock_guard<std::mutex> guard(_lock);
        _running = false;
    }
    _arrived.notify_all();
    if (!_pipeline) return;
    // Not under the lock: the streaming thread may be handing a frame over.
    pipelines(nullptr)->stop(_pipeline);
    _pipeline = nullptr;
}

uint64_t Webcam::latestSerial() {
    std::lock_guard<std::mutex> guard(_lock);
    return _latest.serial;
}

bool Webcam::frameAfter(uint64_t after, Frame* out) {
    std::lock_guard<std::mutex> guard(_lock);
    // With 5 seen and 8 the newest, 8 is copied and 6 and 7 are skipped.
    if (_latest.serial <= after) return false;
    *out = _latest;
    return true;
}

bool Webcam::waitFrameAfter(uint64_t after, std::chrono::milliseconds timeout, Frame* out) {
    std::unique_lock<std::mutex> guard(_lock);
    _arrived.wait_for(guard, timeout, [&] { return !_running || _latest.serial > after; });
    // A stop wins even when a newer frame is already there.
    if (!_running || _latest.serial <= after) return false;
    *out = _latest;
    return true;
}

std::string Webcam::takeError() {
    return _pipeline ? pipelines(nullptr)->takeError(_pipeline) : "";
}

void Webcam::deliver(const unsigned char* rgba, int width, int height, int stride) {
    if (width <= 0 || height <= 0) return;
    // Rows may be padded: at width 3 and stride 16, row 1 is read from byte 16 and written at byte
    // 12. Copying before the lock is taken keeps readers from waiting on it.
    std::vector<unsigned char> pixels(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + size_t(y) * width * 4, rgba + size_t(y) * stride,
                    size_t(width) * 4);
    std::lock_guard<std::mutex> guard(_lock);
    if (!_running) return;
    _latest.width = width;
    _latest.height = height;
    _latest.rgba.swap(pixels);
    // stop() does not reset the serial, so one remembered from before a restart still compares
    // correctly.
    ++_latest.serial;
    _arrived.notify_all();
}
