// Sprites draw only the part of their picture that shows, and what they draw is
// exactly what the whole quad draws.
#include <cstring>
#include <functional>

#include "render_fixture.h"

using namespace rendertest;

namespace {

// The frame drawn with trimming off and then on, and what each cost.
struct BothWays {
    RefPtr<Image> whole, trimmed;
    // Both areas come from the renderer's own tally of covered ground, in target pixels rather
    // than design units. The tile test at the end relies on this when it turns unit lengths into
    // pixels before comparing.
    double wholeArea = 0, trimmedArea = 0;
    unsigned wholeCalls = 0, trimmedCalls = 0;
    // The exactness tests want 0 here. The areas and call counts say nothing about the picture, so
    // they are checked beside this count and not in place of it.
    size_t differing() const { return differingPixels(whole.get(), trimmed.get()); }
};

// Runs the same frame callback twice, so the callback must draw the same thing each time and leave
// no state behind that alters the second run. With no render texture given, both runs are drawn
// for the view.
BothWays drawnBothWays(GLView* view, const std::function<void()>& frame,
                       RenderTexture* into = nullptr) {
    BothWays b;
    // The switch is static and so holds for every sprite in the frame, the backdrop included. It
    // also governs the skipping of what opaque sprites hide, which is why the later tests can use
    // this helper for that too.
    Sprite::setTrimming(false);
    b.whole = drawn(view, frame, into);
    // Read before the second drawing, because the renderer's figures belong to the frame drawn
    // last.
    b.wholeArea = Renderer::getInstance()->getCoveredArea();
    b.wholeCalls = Renderer::getInstance()->getDrawCalls();
    // Trimming comes second, so the helper returns with it switched on, the state that the tests
    // reading getDrawnTextureRect() afterwards depend on.
    Sprite::setTrimming(true);
    b.trimmed = drawn(view, frame, into);
    b.trimmedArea = Renderer::getInstance()->getCoveredArea();
    b.trimmedCalls = Renderer::getInstance()->getDrawCalls();
    return b;
}

// A w x h premultiplied picture, transparent except the texels f marks, which get the
// test pattern (alpha 1..254).
Texture2D* pictureWith(int w, int h, const std::function<bool(int x, int y)>& shows) {
    std::vector<unsigned char> px = testPattern(w, h);
    // All four bytes of a hidden texel are zeroed, not the alpha alone. In a premultiplied
    // texture, colour left under alpha 0 still counts as showing and would widen the alpha bounds
    // past what the predicate marks.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!shows(x, y)) std::memset(&px[(static_cast<size_t>(y) * w + x) * 4], 0, 4);
    return makeTexture(px, w, h, true);
}

TEST_F(RenderTest, AlphaBoundsHoldEveryTexelThatShowsWithATexelToSpare) {
    // The inner lambda captures by value because it outlives the call that made it; references to
    // px and py would dangle.
    auto one = [](int px, int py) { return [=](int x, int y) { return x == px && y == py; }; };
    struct Case {
        const char* name;
        std::function<bool(int, int)> shows;
        // Expected bounds are the marked texels grown by one on each side and cut off at the
        // picture's edge. Texel (7, 4) gives columns 6 to 8 and rows 3 to 5, so Rect(6, 3, 3, 3).
        // Texel (0, 9) of a 20 x 10 picture has no column to its left and no row after it, so it
        // gets just 2 x 2.
        Rect bounds;
    } cases[] = {
        {"all", [](int, int) { return true; }, Rect(0, 0, 20, 10)},
        {"none", [](int, int) { return false; }, Rect()},
        {"one texel", one(7, 4), Rect(6, 3, 3, 3)},
        {"corner texel", one(0, 9), Rect(0, 8, 2, 2)},
        {"two corners", [](int x, int y) { return (x == 2 && y == 1) || (x == 15 && y == 6); },
         Rect(1, 0, 16, 8)},
    };
    for (const auto& c : cases) {
        Texture2D* t = pictureWith(20, 10, c.shows);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getAlphaBounds(), c.bounds) << c.name;
    }
}

TEST_F(RenderTest, AlphaBoundsCountColourUnderZeroAlphaOnlyWhenPremultiplied) {
    // One texel of colour with alpha 0: light added under (ONE, ...) when premultiplied,
    // nothing at all when straight.
    std::vector<unsigned char> px(16 * 16 * 4, 0);
    // Sets red alone at texel (9, 5) and leaves its alpha at 0. Grown by a texel, that is Rect(8,
    // 4, 3, 3) when premultiplied. Read as straight alpha, the same bytes give an empty rectangle.
    px[(5 * 16 + 9) * 4 + 0] = 200;
    EXPECT_EQ(makeTexture(px, 16, 16, true)->getAlphaBounds(), Rect(8, 4, 3, 3));
    EXPECT_EQ(makeTexture(px, 16, 16, false)->getAlphaBounds(), Rect());
    // Contents not given: all of it may show.
    auto* unknown = new Texture2D();
    // With a null pointer there are no bytes to scan, so the bounds have to be the full 12 x 8.
    // Anything smaller could cut off content that arrives later.
    ASSERT_TRUE(unknown->initWithData(nullptr, 12, 8, true));
    EXPECT_EQ(unknown->getAlphaBounds(), Rect(0, 0, 12, 8));
    unknown->release();
}

TEST_F(RenderTest, TrimmingKeepsWholeRectanglesWhereItCannotOrNeedNotSave) {
    // 100 x 80 with a 20 x 20 patch that shows: trimmed to the patch and a texel around.
    auto patch = [](int x, int y) { return x >= 30 && x < 50 && y >= 20 && y < 40; };
    Texture2D* premultiplied = pictureWith(100, 80, patch);
    // Black everywhere, opaque in the patch alone. For straight alpha the bounds go by alpha, so
    // the black patch still counts as showing.
    std::vector<unsigned char> straightPx(100 * 80 * 4, 0);
    for (int y = 20; y < 40; ++y)
        for (int x = 30; x < 50; ++x)
            straightPx[(y * 100 + x) * 4 + 3] = 255;
    Texture2D* straight = makeTexture(straightPx, 100, 80, false);
    // The patch spans columns 30 to 49 and rows 20 to 39. One texel more on each side gives 29 to
    // 50 and 19 to 40, which is 22 x 22 starting at (29, 19).
    const Rect whole(0, 0, 100, 80), trimmed(29, 19, 22, 22);
    // Built from the stock shader sources, yet it is a separate program object, and that is enough
    // for the sprite to keep its whole rectangle. What the shader really does with clear texels is
    // not examined.
    GLProgram* own = GLProgram::createWithByteArrays(GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERT,
                                                     GLProgram::POSITION_TEXTURE_COLOR_FRAG);
    ASSERT_NE(own, nullptr);
    // Trimming is allowed where a texel outside the bounds leaves the target as it was.
    // Premultiplied texels out there are zero in all channels, so adding them changes nothing.
    // Straight ones may hold colour under alpha 0, which a blend that doesn't multiply by source
    // alpha would still draw. The stamp replaces the target even with clear texels, so cutting
    // them off would leave old pixels standing.
    const BlendFunc oneOne{1, 1}, stamp = BlendFunc::DISABLE, multiply{0x0306, 0x0303};
    struct Case {
        const char* name;
        Texture2D* texture;
        std::function<void(Sprite*)> setUp;
        // What getDrawnTextureRect() should return: the overlap of the sprite's texture rectangle
        // with the alpha bounds when trimming applies. A rectangle within the patch comes back
        // unchanged, and one starting at column 60 misses the patch and gives an empty rectangle.
        Rect drawn;
    } cases[] = {
        {"premultiplied", premultiplied, [](Sprite*) {}, trimmed},
        {"straight", straight, [](Sprite*) {}, trimmed},
        {"premultiplied additive", premultiplied, [&](Sprite* s) { s->setBlendFunc(oneOne); },
         trimmed},
        {"straight additive (ONE, ONE)", straight, [&](Sprite* s) { s->setBlendFunc(oneOne); },
         whole},
        {"stamp (ONE, ZERO) clears what the picture covers", premultiplied,
         [&](Sprite* s) { s->setBlendFunc(stamp); }, whole},
        {"straight, source times destination colour", straight,
         [&](Sprite* s) { s->setBlendFunc(multiply); }, whole},
        {"a program of its own may draw where alpha is 0", premultiplied,
         [&](Sprite* s) { s->setGLProgram(own); }, whole},
        {"a rectangle inside the patch", premultiplied,
         [](Sprite* s) { s->setTextureRect(Rect(32, 22, 10, 10)); }, Rect(32, 22, 10, 10)},
        {"a rectangle beside the patch", premultiplied,
         [](Sprite* s) { s->setTextureRect(Rect(60, 0, 40, 80)); }, Rect()},
        {"trimming off", premultiplied, [](Sprite*) { Sprite::setTrimming(false); }, whole},
    };
    for (const auto& c : cases) {
        Sprite* s = Sprite::createWithTexture(c.texture);
        // Has to run before the rectangle is read, as the answer depends on blend, program,
        // texture rectangle and the trimming switch together.
        c.setUp(s);
        EXPECT_EQ(s->getDrawnTextureRect(), c.drawn) << c.name;
        // One case turns the static switch off. Putting it back on after each case keeps that from
        // leaking into the next case, the check below the loop and later tests.
        Sprite::setTrimming(true);
    }
    // Saving less than an eighth of the picture is not worth a clip.
    Texture2D* nearlyFull = pictureWith(100, 80, [](int x, int) { return x >= 6; });
    EXPECT_EQ(Sprite::createWithTexture(nearlyFull)->getDrawnTextureRect(), whole);
}

TEST_F(RenderTest, TrimmedSpritesDrawExactlyWhatTheWholeQuadDraws) {
    // A frame scale that is not a whole number, as on a phone (200 px for 142 units).
    openView(200, 200, 142, 142);
    // Patches that show, one touching the picture's edge; filtered edges reach past them.
    Texture2D* t = pictureWith(160, 128, [](int x, int y) {
        return (x >= 40 && x < 70 && y >= 30 && y < 60) || (x >= 110 && x < 140 && y >= 118);
    });
    ASSERT_NE(t, nullptr);
    // One box holds both patches: columns 40 to 139 grow to 39 to 140, which is 102 wide. Rows 30
    // to 127 grow upwards to 29 but stop at the last row, 127, which makes 99.
    ASSERT_EQ(t->getAlphaBounds(), Rect(39, 29, 102, 99));
    // The backdrop gives each pixel something to blend with, so a pixel wrongly drawn or wrongly
    // left out is not lost against a plain background.
    Texture2D* backdrop = makeTexture(testPattern(142, 142), 142, 142, true);
    struct Case {
        const char* name;
        std::function<void(Sprite*)> setUp;
        bool intoTexture = false;
    } cases[] = {
        {"placed", [](Sprite* s) { s->setPosition(70.3f, 67.7f); }},
        {"scaled down", [](Sprite* s) { s->setPosition(71, 70), s->setScale(0.61f, 0.43f); }},
        {"scaled far down",
         [](Sprite* s) { s->setPosition(70.6f, 70.3f), s->setScale(0.23f, 0.19f); }},
        {"magnified", [](Sprite* s) { s->setPosition(20, 30), s->setScale(2.3f); }},
        {"rotated", [](Sprite* s) { s->setPosition(71, 71), s->setRotation(23); }},
        {"flipped in x", [](Sprite* s) { s->setPosition(71, 66), s->setFlippedX(true); }},
        {"flipped in y", [](Sprite* s) { s->setPosition(71, 66), s->setFlippedY(true); }},
        {"flipped both, rotated",
         [](Sprite* s) {
             s->setPosition(71, 68), s->setFlippedX(true), s->setFlippedY(true);
             s->setRotation(-70);
         }},
        {"a frame cutting through what shows",
         [](Sprite* s) { s->setTextureRect(Rect(0, 0, 120, 128)), s->setPosition(70, 72); }},
        {"content size set by hand",
         [](Sprite* s) { s->setPosition(71, 71), s->setContentSize(Size(110, 70)); }},
        {"tinted, half opaque",
         [](Sprite* s) {
             s->setPosition(69, 73), s->setColor(Color3B(200, 120, 40)), s->setOpacity(130);
         }},
        {"partly off the frame", [](Sprite* s) { s->setPosition(-25, 120); }},
        {"into a render texture", [](Sprite* s) { s->setPosition(66.5f, 61.25f); }, true},
    };
    for (const auto& c : cases) {
        Sprite* back = Sprite::createWithTexture(backdrop);
        back->setAnchorPoint(Vec2::ZERO);
        Sprite* s = Sprite::createWithTexture(t);
        c.setUp(s);
        RenderTexture* target = c.intoTexture ? RenderTexture::create(142, 142) : nullptr;
        // Captures by reference, which is fine because drawnBothWays runs it before this pass of
        // the loop ends. The sprites are made outside it, so both drawings use the same nodes.
        auto frame = [&] {
            back->visit(renderer(), Mat4(), 0);
            s->visit(renderer(), Mat4(), 0);
        };
        const BothWays b = drawnBothWays(view, frame, target);
        EXPECT_EQ(b.differing(), 0u) << c.name;
        // Guards against an empty success: if trimming had not taken hold, both frames would be
        // the whole quad and the comparison above would prove nothing.
        ASSERT_NE(s->getDrawnTextureRect(), s->getTextureRect()) << c.name;
        if (!c.intoTexture) {
            EXPECT_LT(b.trimmedArea, b.wholeArea) << c.name;
        }
    }
}

}  // namespace

namespace {

// 120 x 100, opaque but for its last 12 rows, which fade out (as a curtain's scalloped hem).
Texture2D* curtain() {
    std::vector<unsigned char> px(120 * 100 * 4);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 120; ++x) {
            unsigned char* p = &px[(static_cast<size_t>(y) * 120 + x) * 4];
            // Row 88 gets 255 - 20 = 235 and row 99 gets 255 - 240 = 15. Alpha never reaches 0, so
            // the curtain has no clear margin to trim and any area saved with it comes from
            // hiding.
            const int a = y < 88 ? 255 : 255 - (y - 87) * 20;
            p[3] = static_cast<unsigned char>(a);
            // The remainder by a + 1 keeps each channel at or below alpha, as a premultiplied
            // colour requires. At alpha 15 the channels stay within 0 to 15.
            p[0] = static_cast<unsigned char>((x * 7 + y * 3) % (a + 1));
            p[1] = static_cast<unsigned char>((x * 13) % (a + 1));
            p[2] = static_cast<unsigned char>((y * 5 + 40) % (a + 1));
        }
    }
    return makeTexture(px, 120, 100, true);
}

// What an opaque sprite hides is not drawn by the quads before it, and the frame comes out
// exactly as when all of it is drawn.
TEST_F(RenderTest, OpaqueSpritesSkipWhatTheyHideExactly) {
    openView(200, 200, 142, 142);
    Texture2D* front = curtain();
    // The opaque part is rows 0 to 87 across all 120 columns. The bounds shrink by a texel on each
    // side, to columns 1 to 118 and rows 1 to 86, because a filtered sample at the rim can mix in
    // a neighbour that is not opaque.
    ASSERT_EQ(front->getOpaqueBounds(), Rect(1, 1, 118, 86));
    Texture2D* backdrop = makeTexture(testPattern(142, 142), 142, 142, true);
    Texture2D* middle = makeTexture(testPattern(90, 70), 90, 70, true);
    const BlendFunc additive = BlendFunc::ADDITIVE;
    struct Case {
        const char* name;
        std::function<void(Sprite*)> setUp;
        // True where the front sprite replaces what is under it: upright, at full opacity, with
        // its usual blend. Tint, flip and scale don't matter to that. Turning it, making it half
        // opaque or adding light each rule it out.
        bool hides;
        bool clipped = false;
    } cases[] = {
        {"placed", [](Sprite* s) { s->setPosition(70.3f, 67.7f); }, true},
        {"flipped in y", [](Sprite* s) { s->setPosition(71, 66), s->setFlippedY(true); }, true},
        {"flipped in x, scaled",
         [](Sprite* s) { s->setPosition(72, 70), s->setFlippedX(true), s->setScale(1.17f); }, true},
        {"tinted", [](Sprite* s) { s->setPosition(70, 70), s->setColor(Color3B(90, 200, 10)); },
         true},
        {"within a clip", [](Sprite* s) { s->setPosition(70.5f, 71.5f), s->setScale(1.5f); }, true,
         true},
        {"half opaque", [](Sprite* s) { s->setPosition(70, 70), s->setOpacity(128); }, false},
        {"turned", [](Sprite* s) { s->setPosition(70, 70), s->setRotation(12); }, false},
        {"adding light", [&](Sprite* s) { s->setPosition(70, 70), s->setBlendFunc(additive); },
         false},
    };
    for (const auto& c : cases) {
        Sprite* back = Sprite::createWithTexture(backdrop);
        back->setAnchorPoint(Vec2::ZERO);
        Sprite* mid = Sprite::createWithTexture(middle);
        // Lies partly under the front sprite, so more than one earlier quad has to be cut and not
        // just the backdrop.
        mid->setPosition(60, 75);
        Sprite* s = Sprite::createWithTexture(front);
        c.setUp(s);
        auto frame = [&] {
            back->visit(renderer(), Mat4(), 0);
            mid->visit(renderer(), Mat4(), 0);
            // The clip goes round the front sprite alone. What it hides then ends at the clip: the
            // backdrop and middle picture must still be drawn outside it, even where the scaled-up
            // sprite would have covered them.
            if (c.clipped) renderer()->pushScissor(Rect(25, 25, 100, 100));
            s->visit(renderer(), Mat4(), 0);
            if (c.clipped) renderer()->popScissor();
        };
        const BothWays b = drawnBothWays(view, frame);
        EXPECT_EQ(b.differing(), 0u) << c.name;
        if (c.hides) {
            // Asks for a clear saving of more than 5000 pixels, so that a mere rounding difference
            // in the area can't pass for hiding.
            EXPECT_LT(b.trimmedArea, b.wholeArea - 5000) << c.name;
            EXPECT_GT(b.trimmedCalls, b.wholeCalls) << c.name;  // drawn in pieces
        } else {
            // None of the three pictures has clear texels at its edges, so ordinary trimming saves
            // nothing here. Equal areas therefore mean that nothing was skipped behind a sprite
            // that lets the background through.
            EXPECT_DOUBLE_EQ(b.trimmedArea, b.wholeArea) << c.name;
        }
    }
}

}  // namespace

namespace {

// A large picture that leaves much of its bounds clear is drawn in parts: bands of rows cut
// into the spans that show. The parts share no texel and hold every texel a filtered sample
// may read from one that shows, so the frame comes out exactly as the whole quad draws it.
TEST_F(RenderTest, PicturesInPartsDrawExactlyWhatTheWholeQuadDraws) {
    openView(200, 200, 142, 142);
    // A ring with radii 72 and 95 about the picture's middle. Its bounds are nearly square while
    // the large hole stays clear, so bands with a left and a right span save much.
    auto ring = [](int x, int y) {
        const float dx = x - 99.5f, dy = y - 109.5f, r2 = dx * dx + dy * dy;
        return r2 < 95 * 95 && r2 >= 72 * 72;
    };
    // Widens downwards: half the width is 27 at row 20 and about 100 at row 229, where it fills
    // the picture's 200 columns. The space to save lies beside the upper rows.
    auto dress = [](int x, int y) {
        const float half = 20 + y * 0.35f;
        return y >= 20 && y < 230 && x >= 100 - half && x < 100 + half;
    };
    struct Fixture {
        const char* name;
        std::function<bool(int, int)> shows;
        // A single blob needs no parts even in a mostly clear picture, since its alpha bounds
        // already fit it closely. Parts are expected where clear space is left inside those
        // bounds.
        bool inParts;
        float mostOfBounds;  // the parts' share of the bounds at most
    } fixtures[] = {
        {"opaque all over", [](int, int) { return true; }, false, 1},
        {"mostly clear, one blob", [](int x, int y) { return x >= 120 && x < 160 && y >= 150 && y < 190; },
         false, 1},
        {"clear ring", ring, true, 0.7f},
        {"dress", dress, true, 0.875f},
        {"two blobs far apart",
         [](int x, int y) { return (x < 30 && y < 30) || (x >= 170 && y >= 200); }, true, 0.2f},
    };
    Texture2D* backdrop = makeTexture(testPattern(142, 142), 142, 142, true);
    struct Case {
        const char* name;
        std::function<void(Sprite*)> setUp;
    } cases[] = {
        {"placed", [](Sprite* s) { s->setPosition(70.3f, 67.7f), s->setScale(0.6f); }},
        {"scaled far down", [](Sprite* s) { s->setPosition(70.6f, 70.3f), s->setScale(0.21f); }},
        {"magnified", [](Sprite* s) { s->setPosition(70, 20), s->setScale(1.3f); }},
        {"flipped in y",
         [](Sprite* s) { s->setPosition(71, 66), s->setScale(0.55f), s->setFlippedY(true); }},
        {"flipped in x",
         [](Sprite* s) { s->setPosition(69, 68), s->setScale(0.57f, 0.49f), s->setFlippedX(true); }},
        {"a frame cutting the parts",
         [](Sprite* s) {
             // Cuts columns 10 to 189 and rows 70 to 219 out of the 200 x 240 picture, so parts
             // have to be clipped to the sprite's rectangle, and some may fall away.
             s->setTextureRect(Rect(10, 70, 180, 150)), s->setPosition(70, 72), s->setScale(0.7f);
         }},
        {"tinted, half opaque",
         [](Sprite* s) {
             s->setPosition(69.2f, 73.4f), s->setScale(0.62f), s->setColor(Color3B(200, 120, 40));
             s->setOpacity(130);
         }},
        {"rotated: one box",
         [](Sprite* s) { s->setPosition(71, 71), s->setScale(0.5f), s->setRotation(31); }},
    };
    for (const auto& f : fixtures) {
        SCOPED_TRACE(f.name);
        const int w = 200, h = 240;
        Texture2D* picture = pictureWith(w, h, f.shows);
        ASSERT_NE(picture, nullptr);
        const std::vector<Rect>& parts = picture->getAlphaParts();
        const Rect& box = picture->getAlphaBounds();
        EXPECT_EQ(!parts.empty(), f.inParts);
        EXPECT_LE(parts.size(), Texture2D::kMostAlphaParts);
        // Each texel a sample may read a shown texel from lies in exactly one part.
        auto partsHolding = [&](int x, int y) {
            int n = 0;
            for (const Rect& p : parts)
                n += x >= p.getMinX() && x < p.getMaxX() && y >= p.getMinY() && y < p.getMaxY();
            return n;
        };
        float area = 0;
        for (const Rect& p : parts) {
            area += p.size.width * p.size.height;
            // The far corner is tested at maximum minus one, the last texel the part holds,
            // because the maximum itself is already one past it.
            EXPECT_TRUE(box.containsPoint(p.origin) &&
                        box.containsPoint(Vec2(p.getMaxX() - 1, p.getMaxY() - 1)));
        }
        // The area is 0 for a picture without parts, so this bites on the fixtures that have them.
        // The two blobs, for example, must take up at most a fifth of their common box.
        EXPECT_LE(area, f.mostOfBounds * box.size.width * box.size.height);
        size_t uncovered = 0, twice = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // True when the texel itself or one of its eight neighbours shows. Beside the blob
                // that ends at column and row 29, texel (30, 30) is near because (29, 29) shows,
                // while (31, 31) is not. Neighbours outside the picture are skipped before the
                // predicate is asked.
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h &&
                               f.shows(x + dx, y + dy);
                // Without parts the alpha bounds are drawn as one box, so each texel counts as
                // held once and both totals stay 0.
                const int n = parts.empty() ? 1 : partsHolding(x, y);
                if (near && n == 0) ++uncovered;
                // A texel in two parts would be blended twice, which shows as soon as it is partly
                // transparent.
                if (n > 1) ++twice;
            }
        }
        EXPECT_EQ(uncovered, 0u);
        EXPECT_EQ(twice, 0u);
        for (const auto& c : cases) {
            Sprite* back = Sprite::createWithTexture(backdrop);
            back->setAnchorPoint(Vec2::ZERO);
            Sprite* s = Sprite::createWithTexture(picture);
            c.setUp(s);
            auto frame = [&] {
                back->visit(renderer(), Mat4(), 0);
                s->visit(renderer(), Mat4(), 0);
            };
            const BothWays b = drawnBothWays(view, frame);
            EXPECT_EQ(b.differing(), 0u) << c.name;
            // Not strictly less: this loop also takes pictures without parts, and one that fills
            // its bounds has nothing to save.
            EXPECT_LE(b.trimmedArea, b.wholeArea) << c.name;
        }
    }
}

}  // namespace

namespace {

// A node at opacity 0 under a blend that keeps the target for a clear source draws nothing
// at all, and the frame is the frame without it; under a blend that does not (ONE, ZERO
// clears what is below) it still draws.
TEST_F(RenderTest, NodesAtOpacityZeroDrawNothingWhereTheirBlendKeepsTheTarget) {
    openView(120, 120, 120, 120);
    Texture2D* backdrop = makeTexture(testPattern(120, 120), 120, 120, true);
    Texture2D* picture = makeTexture(testPattern(60, 60), 60, 60, true);
    Texture2D* straight = makeTexture(testPattern(60, 60), 60, 60, false);
    struct Case {
        const char* name;
        // A factory, so that each case builds its node when its turn comes, with the blend already
        // set. Returning the base type lets sprites and colour layers share the loop.
        std::function<Node*()> make;
        bool drawsNothing;
    } cases[] = {
        {"sprite", [&] { return Sprite::createWithTexture(picture); }, true},
        {"sprite, straight alpha", [&] { return Sprite::createWithTexture(straight); }, true},
        {"sprite, additive",
         [&] {
             Sprite* s = Sprite::createWithTexture(picture);
             s->setBlendFunc(BlendFunc::ADDITIVE);
             return s;
         },
         true},
        {"colour layer", [&] { return LayerColor::create(Color4B(200, 30, 90, 255), 120, 120); },
         true},
        {"colour layer that clears",
         [&] {
             LayerColor* l = LayerColor::create(Color4B(200, 30, 90, 255), 120, 120);
             l->setBlendFunc(BlendFunc::DISABLE);
             return l;
         },
         false},
        {"sprite that clears",
         [&] {
             Sprite* s = Sprite::createWithTexture(picture);
             s->setBlendFunc(BlendFunc::DISABLE);
             return s;
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* back = Sprite::createWithTexture(backdrop);
        back->setAnchorPoint(Vec2::ZERO);
        Node* node = c.make();
        node->setPosition(50, 50);
        node->setOpacity(0);
        RefPtr<Image> without = drawn(view, [&] { back->visit(renderer(), Mat4(), 0); }, nullptr);
        // Taken before the next drawing replaces the count. It is the yardstick for both drawings
        // that follow, at opacity 0 and at opacity 1.
        unsigned callsWithout = renderer()->getDrawCalls();
        RefPtr<Image> with = drawn(view, [&] {
            back->visit(renderer(), Mat4(), 0);
            node->visit(renderer(), Mat4(), 0);
        }, nullptr);
        if (c.drawsNothing) {
            // Equal calls show that the node was left out altogether. Equal pixels alone could
            // also come from a quad that was drawn without effect.
            EXPECT_EQ(renderer()->getDrawCalls(), callsWithout);
            EXPECT_EQ(differingPixels(without.get(), with.get()), 0u);
        } else {
            EXPECT_GT(renderer()->getDrawCalls(), callsWithout);
            EXPECT_GT(differingPixels(without.get(), with.get()), 0u);
        }
        // The smallest step above 0 must draw again, so the shortcut holds for exactly 0. Calls
        // are counted here and not pixels, since so faint a picture may vanish in rounding.
        node->setOpacity(1);
        drawn(view, [&] {
            back->visit(renderer(), Mat4(), 0);
            node->visit(renderer(), Mat4(), 0);
        }, nullptr);
        EXPECT_GT(renderer()->getDrawCalls(), callsWithout) << "opacity 1 draws";
    }
}

}  // namespace

namespace {

// A render texture's alpha bounds are what has been painted on it since it was last cleared
// to transparent black, a texel to spare: a canvas is drawn over its strokes only.
TEST_F(RenderTest, ACanvasShowsWhatHasBeenPaintedOnIt) {
    openView(200, 200, 142, 142);
    RenderTexture* canvas = RenderTexture::create(100, 80);
    ASSERT_NE(canvas, nullptr);
    Texture2D* dab = makeTexture(testPattern(10, 6), 10, 6, true);
    // Paints a 10 x 6 dab with its lower left corner at (x, y). It goes to whichever target is
    // current, so the steps call it between begin() and end().
    auto paint = [&](float x, float y) {
        Sprite* s = Sprite::createWithTexture(dab);
        s->setAnchorPoint(Vec2::ZERO);
        s->setPosition(x, y);
        s->visit(renderer(), Mat4(), 0);
    };
    // The steps share one canvas and run in order, so bounds carry over until a step clears them.
    // The first dab at (30, 20) gives 29 to 41 by 19 to 27. The second covers pixels 70 to 80 and
    // rows 60 to 65, and the union grows to 29 to 82 by 19 to 67, which is 53 x 48.
    struct Step {
        const char* name;
        std::function<void()> act;
        Rect shows;  // texture pixels, rows as the framebuffer's (from the bottom)
    } steps[] = {
        {"made: cleared", [] {}, Rect()},
        {"one dab", [&] { canvas->begin(), paint(30, 20), canvas->end(); }, Rect(29, 19, 12, 8)},
        {"a second, later", [&] { canvas->begin(), paint(70.5f, 60), canvas->end(); },
         Rect(29, 19, 53, 48)},
        {"cleared to transparent black", [&] { canvas->clear(0, 0, 0, 0); }, Rect()},
        {"a dab within a clip",
         [&] {
             // Follows the step that cleared the canvas. The clip ends at x = 34, so just columns
             // 30 to 33 are painted, and the bounds become 29 to 35, 6 wide, in place of the 12 of
             // an unclipped dab.
             canvas->begin();
             renderer()->pushScissor(Rect(0, 0, 34, 80));
             paint(30, 20);
             renderer()->popScissor();
             canvas->end();
         },
         Rect(29, 19, 6, 8)},
        {"a dab off the canvas", [&] { canvas->clear(0, 0, 0, 0), canvas->begin(), paint(150, 20), canvas->end(); },
         Rect()},
        {"cleared to a colour", [&] { canvas->clear(0, 0, 0.2f, 0.5f); }, Rect(0, 0, 100, 80)},
        {"drawn by a callback",
         [&] {
             canvas->clear(0, 0, 0, 0), canvas->begin();
             // The callback paints nothing, but the renderer can't tell what a callback draws, so
             // the whole canvas has to count as showing.
             renderer()->addCustom([](const Mat4&) {});
             canvas->end();
         },
         Rect(0, 0, 100, 80)},
    };
    for (const auto& step : steps) {
        step.act();
        // As given, or a texel wider where a corner falls a hair short of a pixel's edge.
        const Rect& b = canvas->getTexture()->getAlphaBounds();
        const Rect& e = step.shows;
        // Each edge may lie up to one texel further out than expected but never further in, since
        // bounds that are too small would cut off paint. A left edge of 29 accepts 28 to 29. For
        // an empty result a width of 0 is enough.
        EXPECT_TRUE(e.size.width == 0 ? b.size.width == 0
                                      : b.getMinX() <= e.getMinX() && b.getMinX() >= e.getMinX() - 1 &&
                                            b.getMinY() <= e.getMinY() && b.getMinY() >= e.getMinY() - 1 &&
                                            b.getMaxX() >= e.getMaxX() && b.getMaxX() <= e.getMaxX() + 1 &&
                                            b.getMaxY() >= e.getMaxY() && b.getMaxY() <= e.getMaxY() + 1)
            << step.name << ": " << b.getMinX() << "," << b.getMinY() << " " << b.size.width << "x"
            << b.size.height;
    }
    // Drawn on the screen, the canvas with strokes in a corner is exactly the whole quad's.
    canvas->clear(0, 0, 0, 0);
    canvas->begin(), paint(3, 2), paint(20, 14), canvas->end();
    Texture2D* backdrop = makeTexture(testPattern(142, 142), 142, 142, true);
    struct Case {
        const char* name;
        std::function<void(Node*)> setUp;
    } cases[] = {
        {"placed", [](Node* n) { n->setPosition(70.3f, 67.7f); }},
        {"scaled", [](Node* n) { n->setPosition(70.6f, 70.3f), n->setScale(0.63f, 1.3f); }},
        {"rotated", [](Node* n) { n->setPosition(71, 71), n->setRotation(31); }},
    };
    for (const auto& c : cases) {
        Sprite* back = Sprite::createWithTexture(backdrop);
        back->setAnchorPoint(Vec2::ZERO);
        // The canvas is one node for all the cases, so what a case doesn't set carries over: the
        // scale from "scaled" still applies in "rotated".
        c.setUp(canvas);
        auto frame = [&] {
            back->visit(renderer(), Mat4(), 0);
            canvas->visit(renderer(), Mat4(), 0);
        };
        const BothWays b = drawnBothWays(view, frame);
        EXPECT_EQ(b.differing(), 0u) << c.name;
        EXPECT_LT(b.trimmedArea, b.wholeArea) << c.name;
    }
}

}  // namespace

namespace {

// Opaque tiles with a soft rim (a grid of category boxes) hide their insides from what was
// drawn below, every one of them, and the frame is exactly the frame drawn whole.
TEST_F(RenderTest, OpaqueTilesWithSoftRimsEachHideTheirInsideExactly) {
    openView(640, 640, 142, 142);
    std::vector<unsigned char> px = testPattern(60, 60);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            unsigned char* p = &px[(static_cast<size_t>(y) * 60 + x) * 4];
            const bool rim = x == 0 || y == 0 || x == 59 || y == 59;
            const unsigned char a = rim ? 90 : 255;
            p[3] = a;
            // Doubled for stronger colour, then capped at the texel's alpha so that it stays a
            // valid premultiplied colour. The cap is taken as int, before the cast, so 200 becomes
            // 255 and doesn't wrap round to 144.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<unsigned char>(std::min<int>(p[c] * 2, a));
        }
    }
    Texture2D* tile = makeTexture(px, 60, 60, true);
    const Rect& inside = tile->getOpaqueBounds();
    // Opaque texels run from 1 to 58. Less one on each side for filtering, 2 to 57 are left, and
    // these two points are the corners of that square.
    EXPECT_TRUE(inside.containsPoint(Vec2(2, 2)) && inside.containsPoint(Vec2(57, 57)))
        << inside.getMinX() << "," << inside.getMinY() << " " << inside.size.width;
    EXPECT_FALSE(inside.containsPoint(Vec2(0.5f, 30)));
    Texture2D* backdrop = makeTexture(testPattern(142, 142), 142, 142, true);
    // Builds its sprites anew on each call, with the same positions, so the two drawings get equal
    // scenes.
    auto frame = [&] {
        Sprite* back = Sprite::createWithTexture(backdrop);
        back->setAnchorPoint(Vec2::ZERO);
        back->visit(renderer(), Mat4(), 0);
        for (int k = 0; k < 4; ++k) {
            Sprite* s = Sprite::createWithTexture(tile);
            // k % 2 picks the column and k / 2 the row. Steps of 65 and 66 units leave gaps
            // between the 60-unit tiles, so no tile hides part of another and each hides its own
            // piece of the backdrop.
            s->setPosition(38.3f + 65 * (k % 2), 37.6f + 66 * (k / 2));
            s->visit(renderer(), Mat4(), 0);
        }
    };
    const BothWays b = drawnBothWays(view, frame);
    EXPECT_EQ(b.differing(), 0u);
    // Each tile's inside (at least 52 x 52 units, 4.5 pixels a unit) is left out below it.
    const double inside4 = 4 * (52 * 4.5) * (52 * 4.5);
    EXPECT_LT(b.trimmedArea, b.wholeArea - inside4);
}

}  // namespace
