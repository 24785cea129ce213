// A build without GStreamer: no webcam starts, and the booth takes a dropped picture or the
// studio backdrop.
#include "desktop/bridges/Webcam.h"

bool Webcam::isSupported() {
    return false;
}

Webcam::Webcam(std::string source) : _source(std::move(source)) {}
Webcam::~Webcam() = default;

bool Webcam::start(std::string* why) {
    if (why) *why = "this build of orvanta has no webcam support (it was made without GStreamer)";
    return false;
}

void Webcam::stop() {}

uint64_t Webcam::latestSerial() {
    return 0;
}

bool Webcam::frameAfter(uint64_t, Frame*) {
    return false;
}

bool Webcam::waitFrameAfter(uint64_t, std::chrono::milliseconds, Frame*) {
    return false;
}

std::string Webcam::takeError() {
    return "";
}

void Webcam::deliver(const unsigned char*, int, int, int) {}
