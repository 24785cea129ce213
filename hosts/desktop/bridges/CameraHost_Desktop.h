// The camera as the orvanta program offers it. "capture" is answered from a thread of its
// own, through the same report a device host makes, a short delay later: the thread waits
// until the frame the answer is due in, and that frame waits for the report, so a headless
// run stays the same run frame for frame. The picture it takes is the one set last
// (--camera-image, or a file dropped on the window), else the studio backdrop of the asset
// pack; in the window, a capture without a picture first waits a while for a dropped file.
// Each call is a "host" trace row and a log line, as the other host calls are.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "codebase/core/platform/systemfunction/CameraHost.h"

class CameraHost_Desktop : public CameraHost {
public:
    // Frames from "capture" to the report: about what a device camera takes.
    static constexpr int kAnswerFrames = 20;
    // How long the window waits for a dropped picture before it takes the backdrop.
    static constexpr int kDropWaitFrames = 180;
    static constexpr const char* kBackdrop = "camera_studio.jpg";

    CameraHost_Desktop();
    ~CameraHost_Desktop() override;

    std::function<void()> findStaticMethod(const char* name) override;

    // The picture the camera takes from now on; a capture waiting for one answers with it
    // in the next frame.
    void setPicture(const std::string& path);
    const std::string& getPicture() const { return _picture; }
    // Whether a capture is being answered.
    bool isCapturing() const { return _thread.joinable(); }
    // Whether a capture without a picture waits for a dropped one (in a window, unless set).
    void setWaitsForDrop(bool waits) { _waitsForDrop = waits; }
    bool waitsForDrop() const;

private:
    void capture();
    // Main thread, once a frame: lets the answering thread report when its frame has come.
    void update();
    void attach();
    // Lets the answering thread go (reporting, or not when abandon) and waits for it.
    void finishCapture(bool abandon);

    std::string _picture;
    std::thread _thread;
    std::mutex _lock;
    std::condition_variable _wake;
    // Guarded by _lock: the thread's go, whether it reports, and what.
    bool _released = false;
    bool _abandoned = false;
    std::string _answer;
    // Main thread only.
    uint64_t _answerFrame = 0;
    bool _waitingForDrop = false;
    std::optional<bool> _waitsForDrop;
};
