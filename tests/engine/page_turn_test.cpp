#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "lace/actions/PageTurn3D.h"
#include "lace/lace.h"
#include "lace/scene/Grid3D.h"
#include "lace/scene/NodeGrid.h"
#include "support/Harness.h"

using namespace lace;
using lace::test::Harness;

namespace {

const Color4B kBackground(31, 26, 56, 255);

// A page worth turning: pastel squares, a darker border and a red mark in its top-left
// corner, opaque.
RefPtr<Texture2D> pagePicture(int w, int h) {
    RefPtr<Image> image = lace::test::makeImage(w, h, [w, h](int x, int y) {
        if (x < 16 && y < 16) return Color4B(230, 40, 40, 255);
        if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3) return Color4B(150, 90, 120, 255);
        bool square = ((x / 12) + (y / 12)) % 2 == 0;
        return square ? Color4B(250, 210, 220, 255) : Color4B(190, 225, 250, 255);
    });
    return RefPtr<Texture2D>(Texture2D::createWithImage(image.get()));
}

Harness::Config smallFrame() {
    Harness::Config c;
    c.width = c.height = 128;
    c.design = Size(128, 128);
    return c;
}

class PageTurnTest : public ::testing::Test {
protected:
    PageTurnTest() : h(smallFrame()) {}
    void SetUp() override {
        ASSERT_TRUE(h.isReady());
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(kBackground, 128, 128));
        grid = NodeGrid::create(Rect(0, 0, 128, 128));
        RefPtr<Texture2D> picture = pagePicture(96, 96);
        Sprite* page = Sprite::createWithTexture(picture.get());
        page->setPosition(64, 64);
        grid->addChild(page);
        scene->addChild(grid);
        h.runScene(scene);
        h.step();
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
    // Compares with tests/data/<name>; ORVANTA_WRITE_REFERENCES=1 writes it instead (look at
    // it before committing it).
    void expectLikeReference(Image* frame, const std::string& name) {
        std::string path = std::string(ORVANTA_SOURCE_DIR) + "/tests/data/" + name;
        if (std::getenv("ORVANTA_WRITE_REFERENCES")) {
            ASSERT_TRUE(frame->saveToFile(path, false));
            return;
        }
        // Rasterisers may differ by a rounding at an edge; a wrong curl moves whole regions.
        EXPECT_TRUE(
            lace::test::imageMatchesFile(frame, path, lace::test::Tolerance::filtered(), name));
    }

    Harness h;
    NodeGrid* grid = nullptr;
};

}  // namespace

TEST_F(PageTurnTest, FirstMiddleAndLastFramesMatchTheReferences) {
    // Without a grid the node draws its page flat: the first frame must look just like that.
    RefPtr<Image> flat = h.screenshot();
    grid->runAction(PageTurn3D::create(1.0f, Size(20, 20)));
    h.step();  // t = 0
    ASSERT_NE(grid->getGrid(), nullptr);
    EXPECT_EQ(grid->getGrid()->getGridX(), 20);
    RefPtr<Image> first = h.screenshot();
    EXPECT_LT(differingShare(first.get(), flat.get(), 2), 0.002);
    expectLikeReference(first.get(), "page_turn_first.png");

    h.step(30);  // t = 0.5
    RefPtr<Image> middle = h.screenshot();
    EXPECT_GT(differingShare(middle.get(), flat.get(), 8), 0.1);
    expectLikeReference(middle.get(), "page_turn_middle.png");

    h.step(30);  // t = 1, the action ends
    EXPECT_EQ(grid->getNumberOfRunningActions(), 0u);
    RefPtr<Image> last = h.screenshot();
    expectLikeReference(last.get(), "page_turn_last.png");
    // The page has gone: inside the grid only the background shows...
    int covered = 0;
    for (int i = 0; i < last->getWidth() * last->getHeight(); ++i) {
        const unsigned char* p = last->getData() + i * 4;
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(p[c]) - int((&kBackground.r)[c])) > 2) {
                ++covered;
                break;
            }
    }
    EXPECT_EQ(covered, 0);
    // ...and it stays turned in later frames.
    h.step(10);
    RefPtr<Image> later = h.screenshot();
    EXPECT_EQ(differingShare(later.get(), last.get(), 0), 0);
}

// The grid draws the cells of its captured picture that hold anything: a small page in one
// corner turns exactly as when every cell is drawn, with far fewer quads.
TEST(PageTurnCells, CellsOverNothingPaintedAreLeftOutExactly) {
    Harness h(smallFrame());
    ASSERT_TRUE(h.isReady());
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(kBackground, 128, 128));
    NodeGrid* grid = NodeGrid::create(Rect(0, 0, 128, 128));
    RefPtr<Texture2D> picture = pagePicture(30, 40);
    Sprite* page = Sprite::createWithTexture(picture.get());
    page->setPosition(100, 30);
    grid->addChild(page);
    scene->addChild(grid);
    h.runScene(scene);
    h.step();
    grid->runAction(PageTurn3D::create(1.0f, Size(20, 20)));
    for (int frames : {1, 20, 15}) {
        h.step(frames);
        Sprite::setTrimming(false);
        RefPtr<Image> whole = h.screenshot();
        const unsigned wholeQuads = Renderer::getInstance()->getDrawnQuads();
        Sprite::setTrimming(true);
        RefPtr<Image> trimmed = h.screenshot();
        const unsigned trimmedQuads = Renderer::getInstance()->getDrawnQuads();
        ASSERT_EQ(whole->getDataLen(), trimmed->getDataLen());
        EXPECT_EQ(std::memcmp(whole->getData(), trimmed->getData(), whole->getDataLen()), 0)
            << "after " << frames;
        EXPECT_GE(wholeQuads, 400u);
        EXPECT_LT(trimmedQuads, wholeQuads / 4) << "after " << frames;
    }
}
