// The camera tests' stage: an empty scene on the harness, a booth whose callback keeps the
// size of each picture it gets and the frame it came in, and pictures to report, written to
// the test's data folder. No camera host is left installed after a test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CameraHelper.h"
#include "codebase/core/platform/systemfunction/CameraHost.h"
#include "game_test_util.h"
#include "support/Harness.h"

namespace gametest {

struct Capture : CaptureCallback {
    std::vector<lace::Size> sizes;
    std::vector<uint64_t> frames;
    void completeCapture(lace::Texture2D* texture) override {
        sizes.push_back(texture->getContentSize());
        frames.push_back(lace::Director::getInstance()->getTotalFrames());
    }
    void saveToAlbum(bool) override {}
};

class CameraFixture : public ::testing::Test {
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

}  // namespace gametest
