// The desktop booth's webcam through the real program, headless, with GStreamer's test
// picture (its colour bars) standing in for a device: the live picture behind the couple,
// the shutter's photo, what wins over it, a webcam that fails, and the options.
#include <gtest/gtest.h>

#include "Booth.h"
#include "Run.h"
#include "lace/lace.h"

using namespace clitest;

namespace {

// Whether the program was built with GStreamer.
constexpr bool kWebcam = ORVANTA_WEBCAM_SUPPORTED;

// A finished wedding's data, so that the map's church is open.
std::string weddingData(const std::string& dir) {
    RunResult r = runProgram(ORVANTA_BIN,
                             {"--headless", "--frame", "216x384", "--autoplay", "--data-dir",
                              "data", "--storage-dir", "storage"},
                             {}, 120, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    return dir + "/data";
}

}  // namespace

TEST(Webcam, TheBoothShowsTheLivePictureAndTheShutterTakesItOrWhatWinsOverIt) {
    if (!kWebcam) GTEST_SKIP() << "built without GStreamer";
    const std::string photo = std::string(ORVANTA_SOURCE_DIR) + "/tests/data/page_turn_first.png";
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        bool bars;          // the test picture's bars behind the couple, mirrored
        const char* taken;  // in the path the booth reads
        const char* said;   // a line of the log
    };
    const Case cases[] = {
        {"the test picture", {"--camera-device", "test"}, true, "/webcam-1.jpg",
         "host: camera: the webcam test shows its live picture (640x480)"},
        {"a picture given wins", {"--camera-device", "test", "--camera-image", photo}, false,
         "page_turn_first.png", "captureEnd"},
        {"a device that is none", {"--camera-device", "/dev/null"}, false, "camera_studio.jpg",
         "host: camera: the webcam /dev/null cannot be used: "},
    };
    const std::string dir = freshDir("webcam");
    const std::string data = weddingData(dir);
    std::string webcamPicture;
    const std::string script = boothScript("540x960", dir + "/tour", "shot", "1.5");
    ASSERT_FALSE(script.empty());
    writeText(dir + "/booth.txt", script);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shots = dir + "/" + c.name;
        std::vector<std::string> args = {"--headless", "--frame", "540x960", "--script",
                                         "booth.txt", "--data-dir", data, "--storage-dir",
                                         "storage", "--screenshot-dir", shots, "--trace",
                                         shots + "/trace.jsonl"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        RunResult r = runProgram(ORVANTA_BIN, args, {"TMPDIR=" + dir}, 120, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string trace = readText(shots + "/trace.jsonl");
        EXPECT_NE(trace.find(c.said), std::string::npos);
        std::string end;
        for (const std::string& line : lines(trace))
            if (line.find("\"text\":\"captureEnd ") != std::string::npos) end = line;
        ASSERT_FALSE(end.empty()) << "no captureEnd";
        EXPECT_NE(end.find(c.taken), std::string::npos) << end;
        EXPECT_EQ(end.find("failed"), std::string::npos) << end;
        if (c.bars) {
            const size_t from = end.find("captureEnd ") + 11;
            webcamPicture = end.substr(from, end.find('"', from) - from);
        }
        // Before and after the shutter: the bars, in a mirror's order, behind the couple
        // where the photo then shows them.
        for (const char* name : {"booth.png", "photo.png"}) {
            SCOPED_TRACE(name);
            lace::RefPtr<lace::Image> shot = lace::adopt(new lace::Image());
            ASSERT_TRUE(shot->initWithImageFile(shots + "/" + name));
            const std::string hues =
                barHues(shot->getWidth(), shot->getHeight(), [&](int x, int y) {
                    return shot->getData() + (size_t(y) * shot->getWidth() + x) * 4;
                });
            if (c.bars) {
                EXPECT_EQ(hues, "magenta green cyan");
            } else {
                EXPECT_NE(hues, "magenta green cyan");
            }
        }
    }
    // The webcam's picture was written in a folder of the run's own, gone with the program.
    EXPECT_EQ(webcamPicture.rfind(dir + "/orvanta-camera-", 0), 0u) << webcamPicture;
    EXPECT_FALSE(exists(webcamPicture)) << webcamPicture;
}

TEST(Webcam, TheHelpSaysWhichCameraIsInUse) {
    struct Case {
        std::vector<std::string> args;
        std::string shown;
    };
    const std::string test =
        kWebcam
            ? "Camera in use:    test, GStreamer's test picture (--camera-device)\n"
            : "Camera in use:    test, GStreamer's test picture (--camera-device), but this "
              "build has no webcam support";
    const Case cases[] = {
        {{"--help", "--headless"}, "Camera in use:    none (headless, without --camera-device)"},
        {{"--help", "--camera-device", "test"}, test},
        {{"--help", "--camera-device", "none"}, "Camera in use:    none (--camera-device)"},
    };
    for (const Case& c : cases) {
        RunResult r = runProgram(ORVANTA_BIN, c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(c.shown), std::string::npos) << r.out;
    }
}

TEST(Webcam, ADeviceThatIsNotThereOrNoDeviceAtAllIsACleanRefusal) {
    const std::string dir = freshDir("webcam-bad");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string said;
    };
    const Case cases[] = {
        {{"--camera-device", "/nonexistent/video0"}, kWebcam ? 1 : 2,
         kWebcam ? "orvanta: no camera device '/nonexistent/video0'"
                               : "--camera-device needs the webcam support"},
        {{"--camera-device", ""}, 2, "--camera-device"},
        {{"--camera-device"}, 2, "--camera-device"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--frames", "1", "--data-dir", "data",
                                         "--storage-dir", "storage"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult r = runProgram(ORVANTA_BIN, args, {}, 60, dir);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
}
