// The camera bridge on the main thread: the host's methods looked up by name, reports that
// find no callback or no readable picture, the studio backdrop of the desktop camera.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "CameraHelper.h"
#include "camera_fixture.h"
#include "codebase/core/platform/systemfunction/CameraHost.h"
#include "desktop/bridges/CameraHost_Desktop.h"
#include "framework/MainThreadCall.h"
#include "game_test_util.h"

namespace {

// Drives CameraHelper and reportCapturedPicture against the fixture's Capture callback, which
// records the size of each picture it receives. A test sets up a callback, a host or neither,
// makes the call, then reads the log and the recorded sizes. Reports are made on a second thread
// and handled in the next frame, so h.step() has to come between a report and its checks.
class CameraBridgeTest : public gametest::CameraFixture {};

}  // namespace

TEST_F(CameraBridgeTest, AReportWithoutACallbackOrWithAnUnreadablePictureIsDropped) {
    const std::string path = picture("p.png", 4, 4);
    gametest::LogRecorder log;
    CameraHelper::getInstance().setCaptureCall(nullptr);  // the booth has gone
    // Joining before the step guarantees that the report is already waiting when the frame runs.
    std::thread([&] { reportCapturedPicture(true, path); }).join();
    h.step();
    EXPECT_TRUE(log.has("captureEnd " + path));
    EXPECT_FALSE(log.has("get texture from file"));

    CameraHelper::getInstance().setCaptureCall(&capture);
    const std::string broken = h.getDataDir() + "/broken.jpg";
    gametest::writeText(broken, "not a picture");
    // The first file exists but does not decode, the second does not exist. Both must end in the
    // same log line and leave the callback uncalled.
    for (const std::string& bad : {broken, h.getDataDir() + "/missing.jpg"}) {
        std::thread([&] { reportCapturedPicture(true, bad); }).join();
        h.step();
        EXPECT_TRUE(log.has("captureEnd get texture from file " + bad + " failed")) << bad;
    }
    EXPECT_TRUE(capture.sizes.empty());
}

TEST_F(CameraBridgeTest, EachCallLooksTheHostsMethodUpByName) {
    CameraHelper& camera = CameraHelper::getInstance();
    // The order matters: the log is compared line by line with the four calls.
    auto all = [&] {
        camera.open();
        camera.swapFrontAndBackCameras();
        camera.capture();
        camera.close();
    };
    {
        gametest::LogRecorder log;
        all();
        EXPECT_EQ(log.lines, (std::vector<std::string>{
                                 "from jni: JNI: open method not exit!",
                                 "from jni: JNI: swapFrontAndBackCameras method not exit!",
                                 "from jni: JNI: capture method not exit!",
                                 "from jni: JNI: close method not exit!"}));
    }
    // An empty function means "no such method", so this host answers one name out of four and the
    // other three calls must be logged as before.
    struct OnlyOpen : CameraHost {
        int opened = 0;
        std::function<void()> findStaticMethod(const char* name) override {
            if (std::string(name) != "openCamera") return {};
            return [this] { ++opened; };
        }
    };
    auto* host = new OnlyOpen();
    CameraHost::install(host);
    gametest::LogRecorder log;
    all();
    EXPECT_EQ(host->opened, 1);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"from jni: JNI: open method exit!",
                                        "from jni: JNI: swapFrontAndBackCameras method not exit!",
                                        "from jni: JNI: capture method not exit!",
                                        "from jni: JNI: close method not exit!"}));
    EXPECT_TRUE(camera.isCameraEnable());
    EXPECT_EQ(camera.getCaptureTex(), nullptr);
}

// Headless without a picture: the studio backdrop of the asset pack, so the booth completes.

TEST_F(CameraBridgeTest, WithoutAPictureTheDesktopCameraTakesTheStudioBackdrop) {
    // The backdrop is found through the resource root and the search path, so both are set before
    // the capture.
    lace::FileUtils::getInstance()->setResourceRoot(ORVANTA_RESOURCES_DIR);
    lace::FileUtils::getInstance()->setSearchPaths({"images/bg"});
    CameraHost::install(new CameraHost_Desktop());
    gametest::LogRecorder log;
    CameraHelper::getInstance().capture();
    // The answer is due kAnswerFrames after the capture; one more frame leaves room for it to be
    // handled.
    h.step(CameraHost_Desktop::kAnswerFrames + 1);
    ASSERT_EQ(capture.sizes.size(), 1u);
    EXPECT_EQ(capture.sizes[0], lace::Size(1200, 1600));
    EXPECT_TRUE(log.has(CameraHost_Desktop::kBackdrop));
}

// What the booth shows before the shutter: the picture set, else the studio backdrop, which
// it asks for every frame and the camera looks up once (a pack without it says so once, and
// the booth shows nothing).
TEST_F(CameraBridgeTest, TheDesktopCamerasStillPictureIsThePictureSetElseTheBackdrop) {
    auto* files = lace::FileUtils::getInstance();
    files->setSearchPaths({"images/bg"});
    files->setResourceRoot(h.getDataDir());  // no pack here
    auto* lost = new CameraHost_Desktop();
    CameraHost::install(lost);
    EXPECT_TRUE(lost->takesDroppedPictures());
    {
        gametest::LogRecorder log;
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(CameraHelper::getInstance().stillPicture(), "");
        EXPECT_EQ(log.count(CameraHost_Desktop::kBackdrop), 1);
    }
    files->setResourceRoot(ORVANTA_RESOURCES_DIR);
    auto* camera = new CameraHost_Desktop();
    CameraHost::install(camera);
    EXPECT_EQ(CameraHelper::getInstance().stillPicture(),
              std::string(ORVANTA_RESOURCES_DIR) + "/images/bg/camera_studio.jpg");
    const std::string given = picture("given.png", 30, 40);
    camera->setPicture(given);
    EXPECT_EQ(CameraHelper::getInstance().stillPicture(), given);
}
