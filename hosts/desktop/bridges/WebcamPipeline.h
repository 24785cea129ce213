// The GStreamer side of the desktop webcam: a library of its own (liborvanta_webcam.so),
// which Webcam loads when a webcam first starts, so that GStreamer, GLib and the plugins'
// libraries are mapped only by a run that shows one, never by every headless run.
#pragma once

#include <string>

struct WebcamPipelineApi {
    // A frame on GStreamer's streaming thread: tightly packed rows of RGBA, stride apart.
    using Deliver = void (*)(void* owner, const unsigned char* rgba, int width, int height,
                             int stride);
    // The running pipeline for a device's path (or the test picture), its frames handed to
    // deliver with owner; null, and why, when it does not start.
    void* (*start)(const std::string& source, bool test, Deliver deliver, void* owner,
                   std::string* why);
    // Stops it; no frame is delivered after.
    void (*stop)(void* pipeline);
    // What went wrong on it since the last call, "" while all is well.
    std::string (*takeError)(void* pipeline);
};

// The library's file name, and the function it hands itself out by.
inline constexpr const char* kWebcamPipelineLibrary = "liborvanta_webcam.so";
inline constexpr const char* kWebcamPipelineEntry = "orvantaWebcamPipeline";
using WebcamPipelineEntry = const WebcamPipelineApi* (*)();
