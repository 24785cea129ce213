// A headless scene with pictures made on the spot, and a listener that records
// every button callback, for the widget and framework tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "framework/VisibleRect.h"
#include "game_test_util.h"
#include "lace/lace.h"
#include "support/Harness.h"
#include "widgets/Button.h"

namespace gametest {

// Writes a width x height PNG whose straight RGBA is f(x, y), row 0 at the top.
inline void writePicture(const std::string& path, int width, int height,
                         const std::function<lace::Color4B(int, int)>& f) {
    auto image = lace::test::makeImage(width, height, f);
    ASSERT_TRUE(image->saveToFile(path, false)) << path;
}

inline void writeSolid(const std::string& path, int width, int height,
                       lace::Color4B c = lace::Color4B(200, 100, 50, 255)) {
    writePicture(path, width, height, [c](int, int) { return c; });
}

struct Recorder : ButtonTouchListener {
    std::vector<std::string> events;
    bool accept = true;
    std::function<void(Button*, int)> onEnd;

    bool touchDown(Button*, int tag, lace::Touch*) override {
        events.push_back("down " + std::to_string(tag));
        return accept;
    }
    void touchMove(Button*, int tag, lace::Touch*) override {
        events.push_back("move " + std::to_string(tag));
    }
    void touchEnd(Button* b, int tag, lace::Touch*) override {
        events.push_back("end " + std::to_string(tag));
        if (onEnd) onEnd(b, tag);
    }
    void touchCancel(Button*, int tag, lace::Touch*) override {
        events.push_back("cancel " + std::to_string(tag));
    }
};

// A 1080 x 1920 (or other) headless frame with a 768 x 1024 design, a running scene
// and a resource folder of pictures.
class SceneFixture : public ::testing::Test {
protected:
    virtual lace::test::Harness::Config config() {
        lace::test::Harness::Config c;
        c.design = lace::Size(768, 1024);
        return c;
    }
    void SetUp() override {
        _h = std::make_unique<lace::test::Harness>(config());
        ASSERT_TRUE(_h->isReady());
        lace::FileUtils* files = lace::FileUtils::getInstance();
        files->reset();
        files->setResourceRoot(_dir.path());
        std::filesystem::create_directories(_dir / "data");
        ASSERT_TRUE(files->setWritablePath(_dir / "data"));
        lace::TextureCache::getInstance()->removeAllTextures();
        _scene = lace::Scene::create();
        _h->runScene(_scene);
        _h->step();
    }
    void TearDown() override {
        _h.reset();
        lace::TextureCache::getInstance()->removeAllTextures();
        lace::FileUtils::getInstance()->reset();
    }
    lace::test::Harness& h() { return *_h; }
    // A scene point as a script line writes it: the screen's pixels, from the top left.
    std::string pixels(const lace::Vec2& scene) {
        const lace::GLView* view = h().getView();
        const lace::Vec2 o = view->getVisibleOrigin();
        const float s = view->getScale();
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.3f %.3f", (scene.x - o.x) * s,
                      view->getFrameSize().height - (scene.y - o.y) * s);
        return buf;
    }
    // Script lines played as the program plays them.
    void play(const std::string& script) {
        std::string error;
        ASSERT_EQ(h().play(script, &error), 0) << error;
    }

    ScratchDir _dir;
    std::unique_ptr<lace::test::Harness> _h;
    lace::Scene* _scene = nullptr;
};

// The game's own fit: the real design size of the frame as the design resolution.
class GameFrameFixture : public SceneFixture {
protected:
    lace::Size frame() const { return _frame; }
    void useFrame(lace::Size f) { _frame = f; }
    lace::test::Harness::Config config() override {
        VisibleRect::setupVisibleRect(_frame, lace::Size(768, 1024));
        lace::test::Harness::Config c;
        c.width = static_cast<int>(_frame.width);
        c.height = static_cast<int>(_frame.height);
        c.design = VisibleRect::getRealDesignSize();
        return c;
    }

private:
    lace::Size _frame{1080, 1920};
};

// The same, once on a phone (1080 x 1920) and once on a tablet (1536 x 2048) frame.
class FrameParamFixture : public GameFrameFixture,
                          public ::testing::WithParamInterface<lace::Size> {
protected:
    lace::test::Harness::Config config() override {
        useFrame(GetParam());
        return GameFrameFixture::config();
    }
};

// Where a sprite's texels that show (its texture's alpha bounds) lie in the scene.
inline lace::Rect shownOnScreen(const lace::Sprite* s) {
    const lace::Rect texels = s->getTexture() ? s->getTexture()->getAlphaBounds()
                                              : lace::Rect(lace::Vec2(), s->getContentSize());
    const float h = s->getContentSize().height;
    // texel rows run down from the top, the node's y up
    const lace::Vec2 corners[2] = {
        s->convertToWorldSpace(lace::Vec2(texels.getMinX(), h - texels.getMaxY())),
        s->convertToWorldSpace(lace::Vec2(texels.getMaxX(), h - texels.getMinY()))};
    return lace::Rect(std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                      std::abs(corners[1].x - corners[0].x),
                      std::abs(corners[1].y - corners[0].y));
}

// "1080x1920": a frame parameter's name in the test's name.
inline std::string frameName(const ::testing::TestParamInfo<lace::Size>& info) {
    return std::to_string(static_cast<int>(info.param.width)) + "x" +
           std::to_string(static_cast<int>(info.param.height));
}

// The five frame shapes every screen is reviewed on: 9:16, 9:19.5 and 9:20 phones, the 3:4
// tablet and a tablet of 0.7.
#define GAMETEST_ON_EVERY_SHAPE(Suite)                                                         \
    INSTANTIATE_TEST_SUITE_P(Shapes, Suite,                                                    \
                             ::testing::Values(lace::Size(1080, 1920), lace::Size(1080, 2340), \
                                               lace::Size(1080, 2400), lace::Size(1536, 2048), \
                                               lace::Size(1668, 2388)),                \
                             ::gametest::frameName)

#define GAMETEST_ON_PHONE_AND_TABLET(Suite) \
    INSTANTIATE_TEST_SUITE_P(Frames, Suite, \
                             ::testing::Values(lace::Size(1080, 1920), lace::Size(1536, 2048)))

}  // namespace gametest
