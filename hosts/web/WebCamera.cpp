/*
 * Passes the game's four camera requests to the page's script and brings the page's answers back.
 * Requests go out through the web_camera_ functions, which return nothing; the outcome comes in
 * through the exported webCameraLive and webCameraReported, which turn C values into the types
 * WebCamera takes. The only state is one report callback for the whole module, so setReport has to
 * run before a capture ends.
 */
#include "web/WebCamera.h"

#include <emscripten/emscripten.h>

#include "lace/lace.h"

extern "C" {
void web_camera_open();
void web_camera_close();
void web_camera_switch();
void web_camera_capture(const char* backdrop);
}

namespace orvanta::web {

namespace {
WebCamera::Report g_report;
}

void WebCamera::open() {
    lace::log("web: openCamera");
    web_camera_open();
}

void WebCamera::close() {
    lace::log("web: closeCamera");
    web_camera_close();
}

void WebCamera::switchFacing() {
    lace::log("web: switchCamera");
    web_camera_switch();
}

void WebCamera::capture() {
    lace::log("web: capture");
    web_camera_capture(kBackdrop);
}

void WebCamera::setReport(Report report) {
    g_report = std::move(report);
}

// Alpha 0 leaves the cleared pixels transparent; alpha 1 brings back solid black.
void WebCamera::liveChanged(bool live) {
    // The live picture shows through wherever the game draws nothing.
    lace::Director::getInstance()->setClearColor(live ? lace::Color4F(0, 0, 0, 0)
                                                      : lace::Color4F(0, 0, 0, 1));
    lace::log("web: camera picture %s", live ? "live behind the game" : "off");
}

void WebCamera::reported(bool ok, const std::string& path, const std::string& source) {
    lace::log("web: camera picture from the %s: %s (%s)", source.c_str(), path.c_str(),
              ok ? "saved" : "none");
    lace::Trace::Row("host")
        .str("op", "cameraPicture")
        .str("source", source)
        .str("path", path)
        .flag("ok", ok)
        .emit();
    // With no callback set, a capture leaves only its log line and trace row.
    if (g_report) g_report(ok, path);
}

}  // namespace orvanta::web

// The host calls as the game's camera bridge reaches them (and the browser tests do).
extern "C" {
EMSCRIPTEN_KEEPALIVE void webCameraOpen() {
    orvanta::web::WebCamera::open();
}
EMSCRIPTEN_KEEPALIVE void webCameraClose() {
    orvanta::web::WebCamera::close();
}
EMSCRIPTEN_KEEPALIVE void webCameraSwitch() {
    orvanta::web::WebCamera::switchFacing();
}
EMSCRIPTEN_KEEPALIVE void webCameraCapture() {
    orvanta::web::WebCamera::capture();
}
EMSCRIPTEN_KEEPALIVE void webCameraLive(int live) {
    orvanta::web::WebCamera::liveChanged(live != 0);
}
EMSCRIPTEN_KEEPALIVE void webCameraReported(int ok, const char* path, const char* source) {
    // Building a std::string from a null pointer is undefined, so null becomes an empty string.
    orvanta::web::WebCamera::reported(ok != 0, path ? path : "", source ? source : "");
}
}
