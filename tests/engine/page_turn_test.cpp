#include <cstdlib>
#include <filesystem>

#include "lace/actions/PageTurn3D.h"
#include "lace/scene/Grid3D.h"
#include "lace/scene/NodeGrid.h"
#include "render_fixture.h"

using namespace rendertest;

namespace {

constexpr float kDt = 1.0f / 60.0f;
const Color4F kBackground(0.12f, 0.10f, 0.22f, 1);

// A page worth turning: pastel squares, a darker border and a red corner mark, opaque.
Texture2D* pagePicture(int w, int h) {
    std::vector<unsigned char> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(size_t(y) * w + x) * 4];
            bool border = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            bool square = ((x / 12) + (y / 12)) % 2 == 0;
            unsigned char r = border ? 150 : square ? 250 : 190;
            unsigned char g = border ? 90 : square ? 210 : 225;
            unsigned char b = border ? 120 : square ? 220 : 250;
            if (x < 16 && y < 16) r = 230, g = 40, b = 40;  // top-left corner of the picture
            p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
        }
    }
    return makeTexture(px, w, h, true);
}

class PageTurnTest : public RenderTest {
protected:
    void SetUp() override {
        openView(128, 128, 128, 128);
        director = Director::getInstance();
        director->reset();
        scene = Scene::create();
        director->runWithScene(scene);
        grid = NodeGrid::create(Rect(0, 0, 128, 128));
        Sprite* page = Sprite::createWithTexture(pagePicture(96, 96));
        page->setPosition(64, 64);
        grid->addChild(page);
        scene->addChild(grid);
    }
    void TearDown() override {
        director->reset();
        RenderTest::TearDown();
    }
    Image* drawFrame() {
        renderer()->clear(kBackground);
        grid->visit(renderer(), Mat4(), 0);
        renderer()->render();
        auto* image = new Image();
        EXPECT_TRUE(view->readFramePixels(image));
        return image;
    }
    // Share of pixels whose channels differ by more than tolerance.
    static double differingShare(Image* a, Image* b, int tolerance) {
        if (a->getWidth() != b->getWidth() || a->getHeight() != b->getHeight()) return 1;
        size_t off = 0, n = size_t(a->getWidth()) * a->getHeight();
        for (size_t i = 0; i < n; ++i) {
            for (int c = 0; c < 4; ++c) {
                if (std::abs(int(a->getData()[i * 4 + c]) - int(b->getData()[i * 4 + c])) >
                    tolerance) {
                    ++off;
                    break;
                }
            }
        }
        return double(off) / double(n);
    }
    // Compares with tests/data/<name>; ORVANTA_WRITE_REFERENCES=1 writes it instead (then look
    // at it before committing it).
    void expectLikeReference(Image* frame, const std::string& name) {
        std::string path = std::string(ORVANTA_SOURCE_DIR) + "/tests/data/" + name;
        std::filesystem::create_directories(std::string(ORVANTA_BINARY_DIR) + "/page_turn");
        frame->saveToFile(std::string(ORVANTA_BINARY_DIR) + "/page_turn/" + name, false);
        if (std::getenv("ORVANTA_WRITE_REFERENCES")) {
            ASSERT_TRUE(frame->saveToFile(path, false));
            return;
        }
        auto* ref = new Image();
        ASSERT_TRUE(ref->initWithImageFile(path)) << path;
        // Rasterisers may differ by a rounding at an edge; a wrong curl moves whole regions.
        EXPECT_LT(differingShare(frame, ref, 3), 0.005) << name;
        ref->release();
    }

    Director* director = nullptr;
    Scene* scene = nullptr;
    NodeGrid* grid = nullptr;
};

}  // namespace

TEST_F(PageTurnTest, FirstMiddleAndLastFramesMatchTheReferences) {
    // Without a grid the node draws its page flat: the first frame must look just like that.
    Image* flat = drawFrame();
    grid->runAction(PageTurn3D::create(1.0f, Size(20, 20)));
    director->stepFrame(kDt, false);  // t = 0
    ASSERT_NE(grid->getGrid(), nullptr);
    EXPECT_EQ(grid->getGrid()->getGridX(), 20);
    Image* first = drawFrame();
    EXPECT_LT(differingShare(first, flat, 2), 0.002);
    expectLikeReference(first, "page_turn_first.png");

    for (int i = 0; i < 30; ++i)
        director->stepFrame(kDt, false);  // t = 0.5
    Image* middle = drawFrame();
    EXPECT_GT(differingShare(middle, flat, 8), 0.1);
    expectLikeReference(middle, "page_turn_middle.png");

    for (int i = 0; i < 30; ++i)
        director->stepFrame(kDt, false);  // t = 1, the action ends
    EXPECT_EQ(grid->getNumberOfRunningActions(), 0u);
    Image* last = drawFrame();
    expectLikeReference(last, "page_turn_last.png");
    // The page has gone: inside the grid only the background shows...
    Color4B bg(31, 26, 56, 255);
    int covered = 0;
    for (int i = 0; i < last->getWidth() * last->getHeight(); ++i) {
        const unsigned char* p = last->getData() + i * 4;
        if (!sameColor(Color4B(p[0], p[1], p[2], p[3]), bg, 2)) ++covered;
    }
    EXPECT_EQ(covered, 0);
    // ...and it stays turned in later frames.
    for (int i = 0; i < 10; ++i)
        director->stepFrame(kDt, false);
    Image* later = drawFrame();
    EXPECT_EQ(differingShare(later, last, 0), 0);
    for (Image* i : {flat, first, middle, last, later})
        i->release();
}
