// The player's webcam for the desktop photo booth, through GStreamer: v4l2src for a device
// (raw or MJPEG, decoded), or GStreamer's videotestsrc for "test" (its colour bars, which
// stand in for a camera in tests); converted to RGBA and mirrored, as a player sees
// themselves in a mirror. Frames arrive on GStreamer's streaming thread and only the newest
// is kept, under a lock: any thread may copy it or wait for the next. Errors (no such
// device, busy, unplugged) wait on the pipeline's bus for the owner to take them.
// GStreamer itself is in a library of its own, loaded when a webcam first starts
// (WebcamPipeline.h). Built without GStreamer (ORVANTA_WEBCAM off), every webcam fails to start.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class Webcam {
public:
    static constexpr const char* kTestSource = "test";
    struct Frame {
        int width = 0;
        int height = 0;
        uint64_t serial = 0;               // 1 for the first frame, then one more each
        std::vector<unsigned char> rgba;  // rows top to bottom, opaque
    };

    // Whether this build can show a webcam at all.
    static bool isSupported();
    // The devices that capture video (/dev/videoN), in order, each with its name.
    struct Device {
        std::string path, name;
    };
    static std::vector<Device> captureDevices();

    // source: a device's path, or kTestSource.
    explicit Webcam(std::string source);
    ~Webcam();
    Webcam(const Webcam&) = delete;
    Webcam& operator=(const Webcam&) = delete;

    const std::string& source() const { return _source; }
    // Starts the picture; false, and why, when it cannot (the device is missing or busy).
    [[nodiscard]] bool start(std::string* why);
    // Stops it; a wait for a frame ends at once.
    void stop();
    bool isStarted() const { return _pipeline != nullptr; }

    // The newest frame's serial, 0 before the first.
    uint64_t latestSerial();
    // A copy of the newest frame when it is newer than `after`.
    [[nodiscard]] bool frameAfter(uint64_t after, Frame* out);
    // Waits up to `timeout` for a frame newer than `after`; false when none came, or the
    // webcam stopped meanwhile.
    [[nodiscard]] bool waitFrameAfter(uint64_t after, std::chrono::milliseconds timeout, Frame* out);
    // What went wrong since it started, "" while all is well (the owner's thread).
    std::string takeError();

    // The streaming thread's hand-over of one frame (tightly packed RGBA).
    void deliver(const unsigned char* rgba, int width, int height, int stride);

private:
    std::string _source;
    void* _pipeline = nullptr;  // the pipeline library's
    std::mutex _lock;
    std::condition_variable _arrived;
    // Guarded by _lock.
    Frame _latest;
    bool _running = false;
};
