// The trace's frame rows: each drawn frame's draw calls, quads and the screen area they
// cover, checked on a screen whose quads are known.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "lace/lace.h"
#include "support/Harness.h"

using namespace lace;
using lace::test::Harness;

namespace {

struct FrameRow {
    long long frame = -1, drawCalls = -1, quads = -1;
    double covered = -1;
};

// The "frame" rows of a trace file (the runner writes their fields in this order).
std::vector<FrameRow> frameRows(const std::string& path) {
    std::vector<FrameRow> rows;
    std::ifstream in(path);
    std::string line;
    auto number = [&](const char* key) {
        std::string k = std::string("\"") + key + "\":";
        size_t at = line.find(k);
        return at == std::string::npos ? -1.0 : std::strtod(line.c_str() + at + k.size(), nullptr);
    };
    while (std::getline(in, line)) {
        if (line.find("\"kind\":\"frame\"") == std::string::npos) continue;
        FrameRow r;
        r.frame = static_cast<long long>(number("frame"));
        r.drawCalls = static_cast<long long>(number("drawCalls"));
        r.quads = static_cast<long long>(number("quads"));
        r.covered = number("covered");
        rows.push_back(r);
    }
    return rows;
}

Texture2D* solid(int w, int h, uint8_t shade) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4, shade);
    for (size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;
    RefPtr<Image> image = adopt(new Image());
    EXPECT_TRUE(image->initWithRawData(px.data(), w, h, true));
    return Texture2D::createWithImage(image.get());
}

Sprite* placed(Node* parent, Texture2D* t, float x, float y) {
    Sprite* s = Sprite::createWithTexture(t);
    s->setAnchorPoint(Vec2::ZERO);
    s->setPosition(x, y);
    parent->addChild(s);
    return s;
}

// A 200 x 100 frame in its own pixels: a 40 x 30 sprite inside (1200 px), a 50 x 20 one
// turned 30 degrees inside (1000), a 40 x 40 one half off the left edge (800), a 60 x 60
// one in a 30 x 30 scroll view (900), and a 100 x 100 picture that shows only a 20 x 20
// patch, drawn as the 22 x 22 around it (484): 5 quads, 5 draw calls, 4384 px.
Scene* knownScreen() {
    Scene* scene = Scene::create();
    placed(scene, solid(40, 30, 200), 10, 10);
    Sprite* turned = placed(scene, solid(50, 20, 150), 100, 30);
    turned->setRotation(30);
    placed(scene, solid(40, 40, 100), -20, 50);
    ScrollView* view = ScrollView::create(Size(30, 30));
    view->setPosition(150, 60);
    placed(view->getContainer(), solid(60, 60, 50), -10, -10);
    scene->addChild(view);
    std::vector<unsigned char> px(100 * 100 * 4, 0);
    for (int y = 40; y < 60; ++y)
        for (int x = 40; x < 60; ++x)
            for (int k = 0; k < 4; ++k)
                px[(y * 100 + x) * 4 + k] = 255;
    RefPtr<Image> image = adopt(new Image());
    EXPECT_TRUE(image->initWithRawData(px.data(), 100, 100, true));
    placed(scene, Texture2D::createWithImage(image.get()), 60, -20);
    return scene;
}

TEST(FrameStats, EachDrawnFrameTracesItsDrawCallsQuadsAndCoveredArea) {
    Harness::Config config;
    config.width = 200;
    config.height = 100;
    config.drawEveryFrame = true;
    Harness h(config);
    ASSERT_TRUE(h.isReady());
    const std::string trace = lace::test::testOutputDir() + "/frame_stats_trace.jsonl";
    ASSERT_TRUE(Trace::open(trace));
    h.runScene(knownScreen());
    h.step(3);
    h.screenshot();  // a drawn frame of its own
    EXPECT_TRUE(Trace::close());

    std::vector<FrameRow> rows = frameRows(trace);
    ASSERT_EQ(rows.size(), 4u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].frame, i < 3 ? static_cast<long long>(i) : 3) << i;
        EXPECT_EQ(rows[i].quads, 5) << i;
        EXPECT_EQ(rows[i].drawCalls, 5) << i;
        // Each quad's edges may round by up to a pixel's width along their length.
        EXPECT_NEAR(rows[i].covered, 1200 + 1000 + 800 + 900 + 484, 5) << i;
    }
}

TEST(FrameStats, UndrawnFramesLeaveNoRow) {
    Harness::Config config;
    config.width = 200;
    config.height = 100;
    Harness h(config);
    ASSERT_TRUE(h.isReady());
    const std::string trace = lace::test::testOutputDir() + "/frame_stats_undrawn.jsonl";
    ASSERT_TRUE(Trace::open(trace));
    h.runScene(knownScreen());
    h.step(5);
    EXPECT_TRUE(Trace::close());
    EXPECT_TRUE(frameRows(trace).empty());
}

}  // namespace
