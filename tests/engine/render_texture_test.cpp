#include <vector>

#include "io_test_util.h"
#include "render_fixture.h"

using namespace rendertest;

namespace {

// The picture's bytes as the render texture holds them, row 0 at the top.
std::vector<unsigned char> readBack(RenderTexture* rt) {
    Image* image = rt->newImage();
    EXPECT_NE(image, nullptr);
    if (!image) return {};
    EXPECT_TRUE(image->hasPremultipliedAlpha());
    std::vector<unsigned char> out(image->getData(), image->getData() + image->getDataLen());
    image->release();
    return out;
}

// A sprite of the picture placed so its pixels land on the render texture's pixels.
Sprite* stampOf(Texture2D* t) {
    Sprite* s = Sprite::createWithTexture(t);
    s->setAnchorPoint(Vec2::ZERO);
    s->setPosition(0, 0);
    s->setBlendFunc(BlendFunc::DISABLE);
    return s;
}

TEST_F(RenderTest, OneZeroStampReadsBackByteForByte) {
    const int w = 37, h = 23;
    std::vector<unsigned char> px = testPattern(w, h);
    Texture2D* t = makeTexture(px, w, h, true);
    Sprite* stamp = stampOf(t);
    RenderTexture* rt = RenderTexture::create(w, h);
    ASSERT_NE(rt, nullptr);
    for (int pass = 0; pass < 2; ++pass) {  // the second stamp lands on the first
        rt->begin();
        stamp->visit(renderer(), Mat4(), 0);
        rt->end();
        EXPECT_EQ(readBack(rt), px) << "pass " << pass;
    }
    // Stamping the render texture's own picture into a second one keeps the bytes too.
    RenderTexture* copy = RenderTexture::create(w, h);
    Sprite* again = rt->getSprite();
    again->setAnchorPoint(Vec2::ZERO);
    again->setBlendFunc(BlendFunc::DISABLE);
    copy->begin();
    again->visit(renderer(), Mat4(), 0);
    copy->end();
    EXPECT_EQ(readBack(copy), px);
}

TEST_F(RenderTest, AlphaPolicyBlendsStraightAndPremultipliedAlike) {
    // The same colour as a straight and as a premultiplied texture over a cleared render
    // texture: both leave the same premultiplied colour, within rounding.
    struct Case {
        Color4B straight;
    } cases[] = {
        {Color4B(200, 100, 50, 128)}, {Color4B(10, 3, 250, 7)}, {Color4B(255, 255, 255, 254)}};
    for (const auto& c : cases) {
        Color4B s = c.straight;
        Color4B pm(Image::premultiplyChannel(s.r, s.a), Image::premultiplyChannel(s.g, s.a),
                   Image::premultiplyChannel(s.b, s.a), s.a);
        std::vector<unsigned char> straightPx, pmPx;
        for (int i = 0; i < 16; ++i) {
            straightPx.insert(straightPx.end(), {s.r, s.g, s.b, s.a});
            pmPx.insert(pmPx.end(), {pm.r, pm.g, pm.b, pm.a});
        }
        Texture2D* ts = makeTexture(straightPx, 4, 4, false);
        Texture2D* tp = makeTexture(pmPx, 4, 4, true);
        EXPECT_EQ(ts->getDefaultBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
        EXPECT_EQ(tp->getDefaultBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
        for (Texture2D* t : {ts, tp}) {
            RenderTexture* rt = RenderTexture::create(4, 4);
            Sprite* sp = Sprite::createWithTexture(t);
            sp->setAnchorPoint(Vec2::ZERO);
            rt->beginWithClear(0, 0, 0, 0);
            sp->visit(renderer(), Mat4(), 0);
            rt->end();
            Color4B got = rt->readPixel(1, 1);
            // (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) writes a * a as alpha over transparent
            // pixels, so only the colour is compared for the straight texture.
            EXPECT_TRUE(sameColor(Color4B(got.r, got.g, got.b, 0), Color4B(pm.r, pm.g, pm.b, 0), 1))
                << int(s.a) << (t == ts ? " straight" : " premultiplied");
            if (t == tp) {
                EXPECT_EQ(got.a, pm.a);
            }
        }
    }
}

TEST_F(RenderTest, SaveAndLoadGiveTheSameBytes) {
    iotest::ScratchDir dir;
    const int w = 19, h = 11;
    std::vector<unsigned char> px = testPattern(w, h);
    RenderTexture* rt = RenderTexture::create(w, h);
    rt->begin();
    stampOf(makeTexture(px, w, h, true))->visit(renderer(), Mat4(), 0);
    rt->end();
    ASSERT_TRUE(rt->saveToFile(dir / "canvas.png"));
    auto* loaded = new Image();
    ASSERT_TRUE(loaded->initWithImageFile(dir / "canvas.png"));
    EXPECT_TRUE(loaded->hasPremultipliedAlpha());
    ASSERT_EQ(loaded->getWidth(), w);
    ASSERT_EQ(loaded->getHeight(), h);
    std::vector<unsigned char> back(loaded->getData(), loaded->getData() + loaded->getDataLen());
    EXPECT_EQ(back, px);
    loaded->release();

    // A relative name goes into the writable directory.
    std::string writable = FileUtils::getInstance()->getWritablePath();
    ASSERT_TRUE(FileUtils::getInstance()->setWritablePath(dir.path()));
    EXPECT_TRUE(rt->saveToFile("cakeCache.png"));
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(dir / "cakeCache.png"));
    ASSERT_TRUE(FileUtils::getInstance()->setWritablePath(writable));
    // An unwritable place is a failure with a log line, not a crash.
    iotest::LogRecorder logs;
    EXPECT_FALSE(rt->saveToFile(dir / "missing/dir/x.png"));
    EXPECT_TRUE(logs.has("cannot save"));
}

TEST_F(RenderTest, NewImageIsUpright) {
    RenderTexture* rt = RenderTexture::create(8, 6);
    LayerColor* top = LayerColor::create(Color4B(255, 0, 0, 255), 8, 1);
    top->setPosition(0, 5);  // the top row in render texture units
    rt->beginWithClear(0, 0, 0, 1);
    top->visit(renderer(), Mat4(), 0);
    rt->end();
    Image* image = rt->newImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getData()[0], 255);          // row 0 of the image is red
    EXPECT_EQ(image->getData()[(5 * 8) * 4], 0);  // the bottom row is not
    EXPECT_TRUE(sameColor(rt->readPixel(3, 5), Color4B(255, 0, 0, 255)));
    image->release();
}

struct ScaleCase {
    int frameW, frameH;
};
class RenderTextureScale : public RenderTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(RenderTextureScale, HoldsItsSizeInDesignUnitsOneToOne) {
    openView(GetParam().frameW, GetParam().frameH, 768, 1024);
    RenderTexture* rt = RenderTexture::create(637, 913);
    ASSERT_NE(rt, nullptr);
    LayerColor* box = LayerColor::create(Color4B(0, 255, 0, 255), 100, 50);
    box->setPosition(10, 20);
    LayerColor* corner = LayerColor::create(Color4B(0, 0, 255, 255), 1, 1);
    corner->setPosition(636, 912);
    rt->beginWithClear(0, 0, 0, 0);
    box->visit(renderer(), Mat4(), 0);
    corner->visit(renderer(), Mat4(), 0);
    rt->end();
    struct Probe {
        int x, y;
        Color4B c;
    } probes[] = {
        {10, 20, Color4B(0, 255, 0, 255)}, {109, 69, Color4B(0, 255, 0, 255)},
        {9, 20, Color4B(0, 0, 0, 0)},      {110, 20, Color4B(0, 0, 0, 0)},
        {10, 70, Color4B(0, 0, 0, 0)},     {636, 912, Color4B(0, 0, 255, 255)},
        {635, 912, Color4B(0, 0, 0, 0)},   {636, 911, Color4B(0, 0, 0, 0)},
    };
    for (const auto& p : probes) {
        EXPECT_TRUE(sameColor(rt->readPixel(p.x, p.y), p.c)) << p.x << "," << p.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, RenderTextureScale,
                         ::testing::Values(ScaleCase{768, 1024}, ScaleCase{1080, 1920},
                                           ScaleCase{300, 200}));

TEST_F(RenderTest, OnePixelReadBackGivesTheAlphaUnderAPoint) {
    // The picture's alpha at p: put p on the corner (1, 1) of a 1x1 render texture.
    const int w = 9, h = 7;
    std::vector<unsigned char> px = testPattern(w, h);
    Texture2D* t = makeTexture(px, w, h, true);
    struct Point {
        int x, y;  // picture pixel, y from the bottom
    } points[] = {{0, 0}, {8, 6}, {4, 3}, {7, 1}};
    for (const auto& p : points) {
        Sprite* s = Sprite::createWithTexture(t);
        s->setAnchorPoint(Vec2::ZERO);
        s->setPosition(Vec2(1, 1) - Vec2(p.x + 1.0f, p.y + 1.0f));
        RenderTexture* rt = RenderTexture::create(1, 1);
        rt->beginWithClear(0, 0, 0, 0);
        s->visit(renderer(), Mat4(), 0);
        rt->end();
        Image* image = rt->newImage();
        ASSERT_NE(image, nullptr);
        int row = h - 1 - p.y;
        EXPECT_EQ(image->getData()[3], px[(row * w + p.x) * 4 + 3]) << p.x << "," << p.y;
        image->release();
    }
}

TEST_F(RenderTest, NestedRenderTexturesAndTheSpriteDrawingIt) {
    RenderTexture* outer = RenderTexture::create(16, 16);
    RenderTexture* inner = RenderTexture::create(4, 4);
    LayerColor* red = LayerColor::create(Color4B(255, 0, 0, 255), 16, 16);
    LayerColor* blue = LayerColor::create(Color4B(0, 0, 255, 255), 4, 4);
    outer->beginWithClear(0, 0, 0, 0);
    red->visit(renderer(), Mat4(), 0);
    inner->beginWithClear(0, 0, 0, 0);  // drawn into inner only; outer resumes after
    blue->visit(renderer(), Mat4(), 0);
    inner->end();
    inner->setPosition(8, 8);  // its picture centred here
    inner->visit(renderer(), Mat4(), 0);
    outer->end();
    EXPECT_TRUE(sameColor(outer->readPixel(1, 1), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(sameColor(outer->readPixel(6, 6), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(sameColor(outer->readPixel(9, 9), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(sameColor(outer->readPixel(10, 10), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(sameColor(inner->readPixel(0, 0), Color4B(0, 0, 255, 255)));
    // The outer picture on the screen (a 64x64 design, one pixel per unit).
    outer->setPosition(32, 32);
    renderer()->clear();
    drawNow(outer);
    EXPECT_TRUE(sameColor(framePixel(25, 38), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(sameColor(framePixel(31, 32), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(sameColor(framePixel(20, 20), Color4B(0, 0, 0, 255)));
}

TEST_F(RenderTest, ClearAndFilterSwitch) {
    RenderTexture* rt = RenderTexture::create(4, 4);
    rt->clear(1, 0, 0, 1);
    EXPECT_TRUE(sameColor(rt->readPixel(2, 2), Color4B(255, 0, 0, 255)));
    rt->clear(0, 0, 0, 0);
    EXPECT_TRUE(sameColor(rt->readPixel(2, 2), Color4B(0, 0, 0, 0)));
    EXPECT_TRUE(rt->getSprite()->getTexture()->isAntiAliased());
    rt->getSprite()->getTexture()->setAliasTexParameters();
    EXPECT_FALSE(rt->getSprite()->getTexture()->isAntiAliased());
    iotest::LogRecorder logs;
    rt->end();  // without begin: a log line, nothing popped
    EXPECT_TRUE(logs.has("end without begin"));
    EXPECT_TRUE(renderer()->isRenderingToScreen());
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
}

}  // namespace
