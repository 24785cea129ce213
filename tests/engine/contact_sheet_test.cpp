// Draws a few of the game's particle systems and the page turn side by side into
// build/contact/ext_contact_sheet.png, for a person to look at; checks that every
// cell shows something.
#include <filesystem>

#include "lace/actions/PageTurn3D.h"
#include "lace/scene/NodeGrid.h"
#include "lace/scene/ParticleSystemQuad.h"
#include "render_fixture.h"

using namespace rendertest;

namespace {

constexpr int kCell = 256;
// As bytes this is 41, 33, 61 (0.16 * 255 = 40.8), the colour the ink count below compares with,
// so the two must change together.
const Color4F kBackground(0.16f, 0.13f, 0.24f, 1);

struct ParticleCell {
    const char* plist;
    float seconds;
    Vec2 emitter;  // within the cell
    float scale;
};

// Opaque RGBA rows with diagonal stripes 16 pixels wide: x + y from 0 to 15 falls in an even band,
// 16 to 31 in the other colour. The stripes let a viewer see how the page bends.
Texture2D* pattern(int w, int h) {
    std::vector<unsigned char> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(size_t(y) * w + x) * 4];
            bool stripe = ((x + y) / 16) % 2 == 0;
            p[0] = stripe ? 250 : 200, p[1] = stripe ? 200 : 230, p[2] = stripe ? 215 : 250;
            p[3] = 255;
        }
    }
    return makeTexture(px, w, h, true);
}

class ContactSheetTest : public RenderTest {
protected:
    void SetUp() override {
        openView(4 * kCell, 2 * kCell, 4 * kCell, 2 * kCell);
        director = Director::getInstance();
        director->reset();
        scene = Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override {
        director->reset();
        RenderTest::TearDown();
    }
    Director* director = nullptr;
    Scene* scene = nullptr;
};

}  // namespace

TEST_F(ContactSheetTest, ParticleSystemsAndPageTurn) {
    Random::seed(1);
    const std::string dir = std::string(ORVANTA_RESOURCES_DIR) + "/particle/";
    const ParticleCell cells[] = {
        {"addPlist.plist", 0.3f, Vec2(128, 128), 1},  {"makeup.plist", 0.35f, Vec2(128, 150), 0.7f},
        {"start.plist", 0.45f, Vec2(128, 128), 0.4f}, {"water.plist", 1.0f, Vec2(128, 236), 0.5f},
        {"dot.plist", 4.0f, Vec2(128, 128), 0.3f},
    };
    struct Placed {
        Node* node;
        Rect cell;
    };
    std::vector<Placed> placed;
    int index = 0;
    for (const ParticleCell& c : cells) {
        // Cells fill from the top left, with y growing upwards: index 0 lands at (0, 256), index 4
        // at (0, 0). Five particle systems and three page turns fill all eight; a ninth would get
        // a negative y, outside the view.
        Rect cell(float((index % 4) * kCell), float((1 - index / 4) * kCell), kCell, kCell);
        ParticleSystemQuad* ps = ParticleSystemQuad::create(dir + c.plist);
        ASSERT_NE(ps, nullptr) << c.plist;
        EXPECT_NE(ps->getTexture(), nullptr) << c.plist;
        ps->setPosition(cell.origin + c.emitter);
        ps->setScale(c.scale);
        // The system never joins the scene, so without this reference the pool drain in stepFrame
        // would free it before it is drawn.
        ps->retain();  // stepped by hand, not by the frames the page turns below run
        for (float t = 0; t < c.seconds; t += 1.0f / 60)
            ps->update(1.0f / 60);
        placed.push_back({ps, cell});
        ++index;
    }
    // The page turn at three moments, each in a cell of its own.
    for (float at : {0.3f, 0.55f, 0.8f}) {
        Rect cell(float((index % 4) * kCell), float((1 - index / 4) * kCell), kCell, kCell);
        NodeGrid* grid = NodeGrid::create(cell);
        Sprite* page = Sprite::createWithTexture(pattern(200, 200));
        page->setPosition(cell.getMidX(), cell.getMidY());
        grid->addChild(page);
        scene->addChild(grid);
        grid->runAction(PageTurn3D::create(1.0f, Size(20, 20)));
        // For 0.3 this runs f from 0 to 18, which is 19 steps.
        for (int f = 0; f <= int(at * 60); ++f)
            director->stepFrame(1.0f / 60, false);
        // Later cells step the same director, which would otherwise carry this page further.
        grid->stopAllActions();  // the grid stays as the last step left it
        placed.push_back({grid, cell});
        ++index;
    }

    // Gives back the reference taken above through the pool; no frame runs before the drawing, so
    // the nodes are still alive for it.
    for (Placed& p : placed)
        if (dynamic_cast<ParticleSystem*>(p.node)) p.node->autorelease();
    renderer()->clear(kBackground);
    for (const Placed& p : placed) {
        // Keeps particles that stray out of their cell from counting as ink in a neighbour.
        renderer()->pushScissor(p.cell);
        p.node->visit(renderer(), Mat4(), 0);
        renderer()->popScissor();
    }
    renderer()->render();
    auto* image = new Image();
    ASSERT_TRUE(view->readFramePixels(image));
    std::filesystem::create_directories(std::string(ORVANTA_BINARY_DIR) + "/contact");
    // Saved before the cells are checked, so a run with an empty cell still leaves the picture to
    // look at.
    EXPECT_TRUE(image->saveToFile(
        std::string(ORVANTA_BINARY_DIR) + "/contact/ext_contact_sheet.png", false));
    // Every cell shows something besides the background.
    Color4B bg(41, 33, 61, 255);
    for (size_t i = 0; i < placed.size(); ++i) {
        const Rect& c = placed[i].cell;
        int ink = 0;
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                // Scene y grows upwards while image rows run down from the top: y 0 is row 511,
                // and y 256 is row 255.
                int fx = int(c.getMinX()) + x, fy = 2 * kCell - 1 - (int(c.getMinY()) + y);
                const unsigned char* px = image->getData() + (fy * image->getWidth() + fx) * 4;
                if (!sameColor(Color4B(px[0], px[1], px[2], px[3]), bg, 3)) ++ink;
            }
        }
        EXPECT_GT(ink, 200) << "cell " << i;
    }
    image->release();
}
