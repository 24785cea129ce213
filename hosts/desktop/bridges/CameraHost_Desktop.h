// The camera as the orvanta program offers it.
//
// With a webcam (setWebcam: a device, or GStreamer's test picture), "openCamera" starts it
// and its live picture shows behind the game, mirrored, as tall as the screen, as the photo
// will be; "capture" hands the next frame to a thread of its own, which writes it as a JPEG
// and reports it through the same native entry as a device host (headless, the next frame
// waits for that report, as the open waits for the first frame); "closeCamera" stops it.
// A webcam that cannot start, or stops, is said once in a warning and the booth goes on as
// without one. A picture set (--camera-image, a file dropped on the window) is taken
// instead of the webcam's.
//
// Without a webcam "capture" is answered from a thread of its own, a short delay later:
// the thread waits until the frame the answer is due in, and that frame waits for the
// report, so a headless run stays the same run frame for frame. The picture it takes is
// the one set last, else the studio backdrop of the asset pack; in the window, a capture
// without a picture first waits a while for a dropped file.
// Each call is a "host" trace row and a log line, as the other host calls are.
//
// Until the shutter the booth shows what a capture would take, where no live picture shows:
// the picture set, else the studio backdrop; and since the program takes a dropped file (in
// the window, or a headless script's "drop"), it says a picture can be dropped.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "codebase/core/platform/systemfunction/CameraHost.h"
#include "lace/lace.h"

class Webcam;

class CameraHost_Desktop : public CameraHost {
public:
    // Frames from "capture" to the report: about what a device camera takes.
    static constexpr int kAnswerFrames = 20;
    // How long the window waits for a dropped picture before it takes the backdrop.
    static constexpr int kDropWaitFrames = 180;
    // How long a capture waits for the webcam's next frame before it takes the backdrop.
    static constexpr int kWebcamWaitMs = 3000;
    static constexpr const char* kBackdrop = "camera_studio.jpg";

    CameraHost_Desktop();
    ~CameraHost_Desktop() override;

    std::function<void()> findStaticMethod(const char* name) override;
    std::string stillPicture() override;
    bool takesDroppedPictures() override { return true; }

    // The picture the camera takes from now on; a capture waiting for one answers with it
    // in the next frame.
    void setPicture(const std::string& path);
    const std::string& getPicture() const { return _picture; }
    // The webcam the booth shows: a device's path or Webcam::kTestSource; "" for none.
    void setWebcam(const std::string& source);
    const std::string& getWebcam() const { return _webcamSource; }
    // Whether the webcam's live picture is showing behind the game.
    bool isPreviewing() const { return static_cast<bool>(_preview); }
    // Whether a capture is being answered.
    bool isCapturing() const { return _thread.joinable(); }
    // Whether a capture without a picture waits for a dropped one (in a window, unless set).
    void setWaitsForDrop(bool waits) { _waitsForDrop = waits; }
    bool waitsForDrop() const;

private:
    void open();
    void close();
    void capture();
    void captureFromWebcam();
    // Main thread, once a frame: lets the answering thread report when its frame has come,
    // and shows the webcam's newest frame.
    void update();
    void showNewestFrame();
    // Says why the webcam is not used, and goes on without it for this visit.
    void giveUpWebcam(const std::string& why);
    // Stops the webcam and takes its picture from behind the game.
    void stopWebcam();
    void attach();
    // Lets the answering thread go (reporting, or not when abandon) and waits for it.
    void finishCapture(bool abandon);
    // Where the webcam's pictures are written: a folder of this process, made on first use,
    // removed when the camera closes (the booth has read its picture by then, or left).
    std::string shotPath();
    void removeShots();

    std::string _picture;
    std::optional<std::string> _backdrop;  // the studio backdrop's path, once looked up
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

    // The webcam; main thread, but for the capture thread's reading of frames.
    std::string _webcamSource;
    std::unique_ptr<Webcam> _webcam;
    bool _fromWebcam = false;              // the thread running is a webcam capture
    std::atomic<bool> _webcamShotDone{false};
    lace::RefPtr<lace::Sprite> _preview;
    lace::RefPtr<lace::Texture2D> _previewTexture;
    uint64_t _previewSerial = 0;
    std::string _shotDir;
    int _shots = 0;
};
