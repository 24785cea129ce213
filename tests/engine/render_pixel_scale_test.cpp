// A texture's pixel scale: a picture with more texels than its design size keeps the design
// size everywhere the game measures it, and draws its texels where the plain picture of the
// same texels draws them at the same size on the screen.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "io_test_util.h"
#include "render_fixture.h"

using namespace rendertest;

namespace {

// w x h texels of the test pattern where shows(x, y), transparent elsewhere.
std::vector<unsigned char> patchPicture(int w, int h, const std::function<bool(int, int)>& shows) {
    std::vector<unsigned char> px = testPattern(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!shows(x, y)) std::memset(&px[(static_cast<size_t>(y) * w + x) * 4], 0, 4);
    return px;
}

// Opaque but for its last rows, which fade out: what it hides is skipped.
std::vector<unsigned char> opaquePicture(int w, int h) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            const int a = y < h - 8 ? 255 : 255 - (y - (h - 9)) * 28;
            p[0] = static_cast<unsigned char>((x * 7 + y * 3) % (a + 1));
            p[1] = static_cast<unsigned char>((x * 13) % (a + 1));
            p[2] = static_cast<unsigned char>((y * 5 + 40) % (a + 1));
            p[3] = static_cast<unsigned char>(a);
        }
    return px;
}

TEST_F(RenderTest, APictureDrawnFinerShowsItsTexelsOverItsDesignSize) {
    // Two frame pixels a design unit, as a phone shows a background.
    openView(128, 128, 64, 64);
    const auto patch = patchPicture(80, 60, [](int x, int y) {
        return (x >= 10 && x < 36 && y >= 8 && y < 30) || (x >= 50 && y >= 44);
    });
    const auto opaque = opaquePicture(80, 60);
    // Tall enough to be drawn in parts: two patches far apart.
    const auto sparse = patchPicture(80, 240, [](int x, int y) {
        return (x >= 4 && x < 24 && y >= 10 && y < 60) || (x >= 56 && x < 76 && y >= 170);
    });
    struct Case {
        const char* name;
        const std::vector<unsigned char>* texels;
        std::function<void(Sprite*, float)> setUp;  // the sprite and its texels per unit
        bool trimming = true;
        int high = 60;
    } cases[] = {
        {"placed", &patch, [](Sprite* s, float) { s->setPosition(31, 33); }},
        {"untrimmed", &patch, [](Sprite* s, float) { s->setPosition(31, 33); }, false},
        {"a rectangle of it",
         &patch,
         [](Sprite* s, float k) {
             s->setTextureRect(Rect(6 * k, 4 * k, 30 * k, 20 * k)), s->setPosition(30, 30);
         }},
        {"flipped and rotated",
         &patch,
         [](Sprite* s, float) { s->setPosition(32, 30), s->setFlippedX(true), s->setRotation(17); }},
        {"opaque, hiding what is under it", &opaque, [](Sprite* s, float) { s->setPosition(33, 31); }},
        {"in parts", &sparse, [](Sprite* s, float) { s->setPosition(31, 32); }, true, 240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite::setTrimming(c.trimming);
        // The fine one at two texels a unit; the plain one the same texels shrunk by half.
        Texture2D* fine = makeTexture(*c.texels, 80, c.high, true);
        fine->setPixelScale(2);
        Texture2D* plain = makeTexture(*c.texels, 80, c.high, true);
        ASSERT_EQ(fine->getAlphaParts().size(), plain->getAlphaParts().size());
        if (c.high > 60) {
            EXPECT_FALSE(fine->getAlphaParts().empty());
        }
        Texture2D* under = makeTexture(testPattern(64, 64), 64, 64, true);
        Sprite* back = Sprite::createWithTexture(under);
        back->setAnchorPoint(Vec2::ZERO);
        Sprite* a = Sprite::createWithTexture(fine);
        c.setUp(a, 0.5f);
        Sprite* b = Sprite::createWithTexture(plain);
        c.setUp(b, 1.0f);
        b->setScale(0.5f);
        EXPECT_EQ(a->getContentSize() * 1.0f, b->getContentSize() * 0.5f);
        RefPtr<Image> finer = drawn(view, [&] {
            back->visit(renderer(), Mat4(), 0);
            a->visit(renderer(), Mat4(), 0);
        });
        RefPtr<Image> reference = drawn(view, [&] {
            back->visit(renderer(), Mat4(), 0);
            b->visit(renderer(), Mat4(), 0);
        });
        EXPECT_EQ(differingPixels(finer.get(), reference.get()), 0u);
        // The parts drawn and hidden are the same texels, named in each one's units.
        const Rect da = a->getDrawnTextureRect(), db = b->getDrawnTextureRect();
        EXPECT_EQ(Rect(da.origin.x * 2, da.origin.y * 2, da.size.width * 2, da.size.height * 2), db);
        const Rect ha = a->getOpaqueTextureRect(), hb = b->getOpaqueTextureRect();
        EXPECT_EQ(Rect(ha.origin.x * 2, ha.origin.y * 2, ha.size.width * 2, ha.size.height * 2), hb);
    }
    Sprite::setTrimming(true);
}

// What the game measures is design units; the texels stay what they are, and only a finer
// picture's sprite says how many it shows.
TEST_F(RenderTest, APixelScaleChangesTheDesignSizeAndBoundsNotTheTexels) {
    const auto patch = patchPicture(90, 60, [](int x, int y) { return x >= 30 && y >= 15; });
    // The alpha bounds are texels (29, 14, 61, 46): over the scale in design units.
    auto over = [](double s) {
        auto f = [s](double v) { return static_cast<float>(v / s); };
        return Rect(f(29), f(14), f(61), f(46));
    };
    struct Case {
        double scale;
        Size design;
        Rect bounds;
        bool saysTexels;
    } cases[] = {
        {1, Size(90, 60), Rect(29, 14, 61, 46), false},
        {2, Size(45, 30), Rect(14.5f, 7, 30.5f, 23), true},
        {1.5, Size(60, 40), over(1.5), true},
        {2.34375, Size(38.4f, 25.6f), over(2.34375), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        Texture2D* t = makeTexture(patch, 90, 60, true);
        t->setPixelScale(c.scale);
        EXPECT_EQ(t->getPixelScale(), c.scale);
        EXPECT_EQ(t->getContentSize(), c.design);
        EXPECT_EQ(t->getContentSizeInPixels(), Size(90, 60));
        EXPECT_EQ(t->getPixelsWide(), 90);
        EXPECT_EQ(t->getAlphaBounds(), c.bounds);
        Sprite* s = Sprite::createWithTexture(t);
        EXPECT_EQ(s->getContentSize(), c.design);
        NodeDescription d;
        s->describe(d);
        ASSERT_EQ(d.has("texels"), c.saysTexels);
        if (c.saysTexels) {
            const ValueVector& texels = d.get("texels").asValueVector();
            ASSERT_EQ(texels.size(), 2u);
            EXPECT_EQ(texels[0].asInt(), 90);
            EXPECT_EQ(texels[1].asInt(), 60);
        }
    }
}

// A part is a draw call on the screen whatever the texels: a picture drawn twice as fine (its
// scale given before its texels, as a pack's picture gets it) is cut as its plain self is.
TEST_F(RenderTest, APictureDrawnFinerIsCutIntoThePartsOfItsPlainSelf) {
    auto shows = [](int x, int y) {
        return (x >= 4 && x < 30 && y >= 10 && y < 90) || (x >= 50 && x < 76 && y >= 150) ||
               (y >= 100 && y < 110);
    };
    const auto plainTexels = patchPicture(80, 240, shows);
    const auto fineTexels = patchPicture(160, 480, [&](int x, int y) { return shows(x / 2, y / 2); });
    Texture2D* plain = makeTexture(plainTexels, 80, 240, true);
    RefPtr<Image> image = adopt(new Image());
    ASSERT_TRUE(image->initWithRawData(fineTexels.data(), 160, 480, true));
    RefPtr<Texture2D> fine = adopt(new Texture2D());
    fine->setPixelScale(2);
    ASSERT_TRUE(fine->initWithImage(image.get()));
    const std::vector<Rect>& a = plain->getAlphaParts();
    const std::vector<Rect>& b = fine->getAlphaParts();
    ASSERT_GE(a.size(), 2u);
    ASSERT_EQ(b.size(), a.size());
    // Within the texel of margin each side (half a unit at twice the texels).
    for (size_t k = 0; k < a.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(b[k].getMinX(), a[k].getMinX(), 1);
        EXPECT_NEAR(b[k].getMaxX(), a[k].getMaxX(), 1);
        EXPECT_NEAR(b[k].getMinY(), a[k].getMinY(), 1);
        EXPECT_NEAR(b[k].getMaxY(), a[k].getMaxY(), 1);
    }
}

TEST_F(RenderTest, APixelScaleThatIsNoNumberAboveZeroIsRefused) {
    Texture2D* t = makeTexture(testPattern(8, 6), 8, 6, true);
    t->setPixelScale(2);
    for (double bad : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(bad);
        iotest::LogRecorder logs;
        t->setPixelScale(bad);
        EXPECT_TRUE(logs.has("pixel scale")) << logs.joined();
        EXPECT_EQ(t->getPixelScale(), 2);
        EXPECT_EQ(t->getContentSize(), Size(4, 3));
    }
}

}  // namespace
