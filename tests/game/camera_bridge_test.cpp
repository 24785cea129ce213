// The camera bridge on the main thread: the host's methods looked up by name, reports that
// find no callback or no readable picture, the studio backdrop of the desktop camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "CameraHelper.h"
#include "codebase/core/platform/systemfunction/CameraHost.h"
#include "codebase/core/platform/systemfunction/desktop/CameraHost_Desktop.h"
#include "framework/MainThreadCall.h"
#include "game_test_util.h"
#include "support/Harness.h"

namespace {

struct Capture : CaptureCallback {
    std::vector<lace::Size> sizes;
    std::vector<uint64_t> frames;
    void completeCapture(lace::Texture2D* texture) override {
        sizes.push_back(texture->getContentSize());
        frames.push_back(lace::Director::getInstance()->getTotalFrames());
    }
    void saveToAlbum(bool) override {}
};

class CameraBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.isReady());
        h.runScene(lace::Scene::create());
        CameraHelper::getInstance().setCaptureCall(&capture);
        h.step();
    }
    void TearDown() override {
        CameraHelper::getInstance().setCaptureCall(nullptr);
        CameraHost::install(nullptr);
    }
    // A picture of that size in this test's data folder.
    std::string picture(const std::string& name, int w, int h) {
        std::string path = this->h.getDataDir() + "/" + name;
        auto image =
            lace::test::makeImage(w, h, [](int, int) { return lace::Color4B(9, 99, 199, 255); });
        EXPECT_TRUE(image->saveToFile(path, false));
        return path;
    }

    lace::test::Harness h;
    Capture capture;
};

}  // namespace

// Two reports before a frame: both are handled in that next frame, in order, and both

// read the path reported last.

// Many host threads at once, while frames go on: every report arrives exactly once.

TEST_F(CameraBridgeTest, AReportWithoutACallbackOrWithAnUnreadablePictureIsDropped) {
    const std::string path = picture("p.png", 4, 4);
    gametest::LogRecorder log;
    CameraHelper::getInstance().setCaptureCall(nullptr);  // the booth has gone
    std::thread([&] { reportCapturedPicture(true, path); }).join();
    h.step();
    EXPECT_TRUE(log.has("captureEnd " + path));
    EXPECT_FALSE(log.has("get texture from file"));

    CameraHelper::getInstance().setCaptureCall(&capture);
    const std::string broken = h.getDataDir() + "/broken.jpg";
    gametest::writeText(broken, "not a picture");
    for (const std::string& bad : {broken, h.getDataDir() + "/missing.jpg"}) {
        std::thread([&] { reportCapturedPicture(true, bad); }).join();
        h.step();
        EXPECT_TRUE(log.has("captureEnd get texture from file " + bad + " failed")) << bad;
    }
    EXPECT_TRUE(capture.sizes.empty());
}

TEST_F(CameraBridgeTest, EachCallLooksTheHostsMethodUpByName) {
    CameraHelper& camera = CameraHelper::getInstance();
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

// The desktop camera answers "capture" from a thread of its own: the report comes a fixed

// number of frames later, made on that thread and handled on the main one in that frame.

// Headless without a picture: the studio backdrop of the asset pack, so the booth completes.

TEST_F(CameraBridgeTest, WithoutAPictureTheDesktopCameraTakesTheStudioBackdrop) {
    lace::FileUtils::getInstance()->setResourceRoot(ORVANTA_RESOURCES_DIR);
    lace::FileUtils::getInstance()->setSearchPaths({"images/bg"});
    CameraHost::install(new CameraHost_Desktop());
    gametest::LogRecorder log;
    CameraHelper::getInstance().capture();
    h.step(CameraHost_Desktop::kAnswerFrames + 1);
    ASSERT_EQ(capture.sizes.size(), 1u);
    EXPECT_EQ(capture.sizes[0], lace::Size(1200, 1600));
    EXPECT_TRUE(log.has(CameraHost_Desktop::kBackdrop));
}

// A capture still waiting when the camera goes (the program ends): its thread goes quietly.
