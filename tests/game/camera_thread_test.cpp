// Where the camera's threads meet the main loop: reports from host threads reach it in the
// next frame, in order, with the latest path; the desktop camera answers from a thread of
// its own in a frame fixed by the capture. Also built with ThreadSanitizer (scripts/test.sh).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "CameraHelper.h"
#include "camera_fixture.h"
#include "codebase/core/platform/systemfunction/CameraHost.h"
#include "desktop/bridges/CameraHost_Desktop.h"
#include "desktop/bridges/Webcam.h"
#include "framework/MainThreadCall.h"
#include "game_test_util.h"

namespace {

class CameraThreadTest : public gametest::CameraFixture {
protected:
    // Frames at a window's pace until a picture has arrived, or `seconds` have gone by.
    void stepUntilCaptured(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (capture.sizes.empty() && std::chrono::steady_clock::now() < end) {
            h.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    }
};

}  // namespace

// Two reports before a frame: both are handled in that next frame, in order, and both
// read the path reported last.
TEST_F(CameraThreadTest, TwoReportsBeforeOneFrameAreHandledInOrderWithTheLatestPath) {
    const std::string small = picture("small.png", 10, 10), large = picture("large.png", 20, 30);
    gametest::LogRecorder log;
    std::thread host([&] {
        reportCapturedPicture(true, small);
        reportCapturedPicture(false, large);
    });
    host.join();
    EXPECT_TRUE(capture.sizes.empty());  // nothing happens on the host's thread
    h.step();
    ASSERT_EQ(capture.sizes.size(), 2u);
    EXPECT_EQ(capture.sizes[0], lace::Size(20, 30));
    EXPECT_EQ(capture.sizes[1], lace::Size(20, 30));
    EXPECT_EQ(capture.frames[0], capture.frames[1]);
    EXPECT_TRUE(log.has("Java_com_common_camera_CameraInterface_pictureCaptureNative 1 " + small));
    EXPECT_TRUE(log.has("Java_com_common_camera_CameraInterface_pictureCaptureNative 0 " + large));
    EXPECT_EQ(log.count("captureEnd " + large), 2);
    h.step(3);
    EXPECT_EQ(capture.sizes.size(), 2u);
}

// Many host threads at once, while frames go on: every report arrives exactly once.
TEST_F(CameraThreadTest, ReportsFromManyThreadsWhileFramesRunAllArrive) {
    const std::string path = picture("p.png", 4, 4);
    // The reports' log lines go to the trace from the host threads, as a run writes it.
    ASSERT_TRUE(lace::Trace::open(h.getDataDir() + "/trace.jsonl"));
    std::vector<std::thread> hosts;
    for (int t = 0; t < 4; ++t)
        hosts.emplace_back([&] {
            for (int i = 0; i < 25; ++i)
                reportCapturedPicture(true, path);
        });
    for (int f = 0; f < 20; ++f)
        h.step();
    for (auto& t : hosts)
        t.join();
    h.step();
    EXPECT_TRUE(lace::Trace::close());
    EXPECT_EQ(capture.sizes.size(), 100u);
    int rows = 0;
    for (const auto& line : gametest::readLines(h.getDataDir() + "/trace.jsonl"))
        rows += line.find("pictureCaptureNative") != std::string::npos;
    EXPECT_EQ(rows, 100);
}

// The desktop camera answers "capture" from a thread of its own: the report comes a fixed
// number of frames later, made on that thread and handled on the main one in that frame.
TEST_F(CameraThreadTest, TheDesktopCameraAnswersFromItsOwnThreadAFixedDelayLater) {
    auto* host = new CameraHost_Desktop();
    CameraHost::install(host);
    host->setPicture(picture("taken.png", 12, 18));
    std::thread::id reporter;
    const std::thread::id main = std::this_thread::get_id();
    gametest::LogRecorder log;
    const int observer = lace::Log::addObserver([&](const std::string& line) {
        if (line.find("pictureCaptureNative") != std::string::npos)
            reporter = std::this_thread::get_id();
    });
    const uint64_t start = lace::Director::getInstance()->getTotalFrames();
    CameraHelper::getInstance().capture();
    EXPECT_TRUE(host->isCapturing());
    h.step(CameraHost_Desktop::kAnswerFrames + 2);
    lace::Log::removeObserver(observer);
    ASSERT_EQ(capture.sizes.size(), 1u);
    EXPECT_EQ(capture.sizes[0], lace::Size(12, 18));
    EXPECT_EQ(capture.frames[0], start + CameraHost_Desktop::kAnswerFrames);
    EXPECT_NE(reporter, main);
    EXPECT_NE(reporter, std::thread::id());
    EXPECT_FALSE(host->isCapturing());
    EXPECT_TRUE(log.has("host: capture"));
}

// A capture still waiting when the camera goes (the program ends): its thread goes quietly.
TEST_F(CameraThreadTest, ACaptureStillWaitingWhenTheCameraGoesReportsNothing) {
    auto* host = new CameraHost_Desktop();
    CameraHost::install(host);
    host->setPicture(picture("p.png", 4, 4));
    gametest::LogRecorder log;
    CameraHelper::getInstance().capture();
    h.step(2);
    CameraHost::install(nullptr);
    h.step(CameraHost_Desktop::kAnswerFrames);
    EXPECT_TRUE(capture.sizes.empty());
    EXPECT_FALSE(log.has("pictureCaptureNative"));
}

// In the window a capture without a picture waits for one dropped on it, and answers with
// it in the next frame.
TEST_F(CameraThreadTest, AWindowCaptureWaitsForADroppedPicture) {
    auto* host = new CameraHost_Desktop();
    host->setWaitsForDrop(true);
    CameraHost::install(host);
    gametest::LogRecorder log;
    CameraHelper::getInstance().capture();
    h.step(CameraHost_Desktop::kAnswerFrames * 2);
    EXPECT_TRUE(capture.sizes.empty());
    EXPECT_TRUE(host->isCapturing());
    EXPECT_TRUE(log.has("drop a picture on the window"));
    host->setPicture(picture("dropped.png", 30, 40));
    h.step();
    ASSERT_EQ(capture.sizes.size(), 1u);
    EXPECT_EQ(capture.sizes[0], lace::Size(30, 40));
    // The next capture takes the dropped picture at once.
    CameraHelper::getInstance().capture();
    h.step(CameraHost_Desktop::kAnswerFrames + 1);
    EXPECT_EQ(capture.sizes.size(), 2u);
}

// The webcam (GStreamer's test picture standing in for a device): its live picture shows
// behind the game while the camera is open; the shutter's frame is written on a thread of
// its own and reported through the native entry to the main loop.
TEST_F(CameraThreadTest, TheWebcamShowsItsPictureAndItsShotIsReportedFromAThreadOfItsOwn) {
    if (!Webcam::isSupported()) GTEST_SKIP() << "built without GStreamer";
    auto* host = new CameraHost_Desktop();
    host->setWebcam(Webcam::kTestSource);
    CameraHost::install(host);
    std::thread::id reporter;
    const int observer = lace::Log::addObserver([&](const std::string& line) {
        if (line.find("pictureCaptureNative") != std::string::npos)
            reporter = std::this_thread::get_id();
    });
    CameraHelper::getInstance().open();
    h.step();
    EXPECT_TRUE(host->isPreviewing());
    ASSERT_NE(lace::Director::getInstance()->getBackdrop(), nullptr);
    CameraHelper::getInstance().capture();
    EXPECT_TRUE(host->isCapturing());
    stepUntilCaptured(10);
    lace::Log::removeObserver(observer);
    ASSERT_EQ(capture.sizes.size(), 1u);
    EXPECT_EQ(capture.sizes[0], lace::Size(640, 480));
    EXPECT_NE(reporter, std::this_thread::get_id());
    EXPECT_NE(reporter, std::thread::id());
    CameraHelper::getInstance().close();
    h.step();
    EXPECT_FALSE(host->isPreviewing());
    EXPECT_FALSE(host->isCapturing());
    EXPECT_EQ(lace::Director::getInstance()->getBackdrop(), nullptr);
    // Open again: the picture comes back.
    CameraHelper::getInstance().open();
    h.step();
    EXPECT_TRUE(host->isPreviewing());
}

// Leaving the booth while the webcam's picture is being taken: the thread stops waiting at
// once and reports nothing.
TEST_F(CameraThreadTest, ClosingWhileTheWebcamsShotIsTakenReportsNothing) {
    if (!Webcam::isSupported()) GTEST_SKIP() << "built without GStreamer";
    auto* host = new CameraHost_Desktop();
    host->setWebcam(Webcam::kTestSource);
    CameraHost::install(host);
    CameraHelper::getInstance().open();
    h.step();
    CameraHelper::getInstance().capture();
    const auto start = std::chrono::steady_clock::now();
    CameraHelper::getInstance().close();
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(CameraHost_Desktop::kWebcamWaitMs));
    EXPECT_FALSE(host->isCapturing());
    stepUntilCaptured(0.5);
    EXPECT_TRUE(capture.sizes.empty());
}

// A webcam that cannot start (not a video device): a warning, no picture behind the game,
// and the shutter answers as without a webcam, with the studio backdrop.
TEST_F(CameraThreadTest, AWebcamThatCannotStartLeavesTheBoothAsWithoutOne) {
    // The backdrop where the game looks for it (this build may have no asset pack).
    picture(CameraHost_Desktop::kBackdrop, 7, 9);
    lace::FileUtils::getInstance()->setSearchPaths({h.getDataDir()});
    auto* host = new CameraHost_Desktop();
    host->setWebcam("/dev/null");
    CameraHost::install(host);
    gametest::LogRecorder log;
    CameraHelper::getInstance().open();
    h.step();
    EXPECT_TRUE(log.has("host: camera: the webcam /dev/null cannot be used: "));
    EXPECT_FALSE(host->isPreviewing());
    CameraHelper::getInstance().capture();
    h.step(CameraHost_Desktop::kAnswerFrames + 1);
    ASSERT_EQ(capture.sizes.size(), 1u);
    EXPECT_EQ(capture.sizes[0], lace::Size(7, 9));
    EXPECT_TRUE(log.has(CameraHost_Desktop::kBackdrop));
}
