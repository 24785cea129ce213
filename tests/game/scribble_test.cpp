/*
 * Paints with ScribbleNode and ScribbleTouchNode on a 32 x 32 canvas and compares the pixels read
 * back with values worked out on the CPU from the same picture files. The fixture writes a target
 * and two brushes; a test picks a brush and a target, paints at points given in world units, then
 * reads the canvas, the draw call count or the state of the Scribble behind the node. A stamp
 * copies target pixels where the brush lets them through, or fades the canvas in erase mode, and
 * needs both pictures set first. Canvas points count y from the bottom while picture rows count
 * from the top, so the expected values flip y. The touch tests send events through the dispatcher
 * instead of calling paint themselves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "items/ScribbleNode.h"
#include "paint_fixture.h"

using namespace painttest;
using lace::Vec2;

namespace {

// A 32 x 32 canvas on a node at (100, 80): canvas point (x, y) is world (84 + x, 64 + y).
constexpr float kNodeX = 100, kNodeY = 80;
// The node's position is the centre of its canvas, so half the canvas size, 16, is taken off
// before the canvas point is added: canvas (16, 16) gives (100, 80), the node itself.
Vec2 world(float canvasX, float canvasY) {
    return Vec2(kNodeX - 16 + canvasX, kNodeY - 16 + canvasY);
}

class ScribbleTest : public PaintTest {
protected:
    void SetUp() override {
        PaintTest::SetUp();
        // The touch tests count painted pixels by their alpha, so this pattern has to be non-zero
        // in alpha wherever they paint.
        targetPath = writePicture("target.png", targetPattern(32, 32), 32, 32);
        // Some of the 64 pixels of this brush must have alpha 0: the threshold test expects fewer
        // than 64 stamped even with both thresholds at 0.
        brushPath = writePicture("brush.png", roundBrush(8), 8, 8);
        squarePath = writePicture("square.png", solidBrush(8, 8), 8, 8);
    }

    // The node belongs to the autorelease pool, so a test neither releases it nor may use it once
    // the pool has been cleared.
    ScribbleNode* makeNode() {
        ScribbleNode* node = ScribbleNode::create(32, 32);
        EXPECT_NE(node, nullptr);
        node->setPosition(kNodeX, kNodeY);
        return node;
    }

    // Stamps the square brush on an 8-unit grid: every canvas pixel exactly once.
    static void coverAll(ScribbleNode* node) {
        // Centres at 4, 12, 20 and 28 both ways make 16 stamps of 64 pixels, which is the 1024
        // pixels of the canvas. An overlap would erase a pixel twice and spoil the expected values
        // of the erase test.
        std::vector<Vec2> points;
        for (int y = 4; y < 32; y += 8)
            for (int x = 4; x < 32; x += 8)
                points.push_back(world(x, y));
        node->paint(points);
    }

    std::string targetPath, brushPath, squarePath;
};

// A stroke of 35 with a step of 10 gives points at 0, 10, 20 and 30. The end at 35 is left out, so
// a caller that needs a stamp there must paint that point by itself.
TEST_F(ScribbleTest, StampPointsLieAStepApartAndNeverReachTheEnd) {
    ScribbleNode* node = makeNode();
    Scribble* s = node->getScribble();
    const Vec2 a(10, 20), b(10 + 35 * 0.6f, 20 + 35 * 0.8f);  // 35 units apart
    std::vector<Vec2> points = s->interpolate(a, b, 10);
    ASSERT_EQ(points.size(), 4u);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].distance(a), 10.0f * i, 1e-4) << i;
        EXPECT_NEAR(points[i].x, 10 + 0.6f * 10 * i, 1e-4);
    }
    EXPECT_TRUE(s->interpolate(a, a, 10).empty());
    // This stroke is about 0.92 long; anything shorter than one unit gives no points, just like a
    // stroke of no length.
    EXPECT_TRUE(s->interpolate(a, a + Vec2(0.6f, 0.7f), 10).empty());
    // A step below one still walks the whole stroke, one unit at a time.
    EXPECT_EQ(s->interpolate(a, a + Vec2(5.5f, 0), 0).size(), 5u);
    // The expected count takes the length in whole units: 5.5 counts as 5, giving points at 0 to
    // 4. Rounding up would give a sixth.
    EXPECT_EQ(s->interpolate(a, a + Vec2(5.5f, 0), 0.5f).size(), 5u);
}

// Each stamp is one draw call into the canvas; the step is a quarter of the brush width.
TEST_F(ScribbleTest, StrokeStampsFollowTheBrushWidth) {
    // A width of 40 steps by 10, so 40 units give 0 to 30 and 41 units add a stamp at 40. A width
    // of 8 steps by 2, giving 0 to 8 over 9 units. Widths 3 and 1 would step by 0.75 and 0.25, so
    // they are held at one unit and give 5 and 3.
    struct Case {
        int brushWidth;
        float length;
        unsigned stamps;
    } cases[] = {{40, 35, 4}, {40, 40, 4}, {40, 41, 5}, {8, 9, 5}, {3, 5.5f, 5}, {1, 3, 3}};
    ScribbleNode* node = makeNode();
    ASSERT_TRUE(node->useTarget(targetPath));
    lace::Renderer* renderer = lace::Renderer::getInstance();
    for (const Case& c : cases) {
        // The brushes are 4 high whatever their width, so a step taken from the height would show:
        // it would be 1, and the first case would need 35 stamps instead of 4.
        const std::string path = writePicture("brush" + std::to_string(c.brushWidth) + ".png",
                                              solidBrush(c.brushWidth, 4), c.brushWidth, 4);
        ASSERT_TRUE(node->useBrush(path, Scribble::BrushPaint));
        // Counting starts after the brush is loaded, so only the stamps of the stroke are in the
        // figure.
        renderer->resetStats();
        node->paint(world(2, 10), world(2 + c.length, 10));
        EXPECT_EQ(renderer->getDrawCalls(), c.stamps) << c.brushWidth << " over " << c.length;
    }
    renderer->resetStats();
    // A single point is stamped once, while the two-point form below draws nothing for a stroke of
    // no length or of about 0.71 units. A tap therefore has to go through the one-point form.
    node->paint(world(5, 5));
    EXPECT_EQ(renderer->getDrawCalls(), 1u);
    renderer->resetStats();
    node->paint(world(5, 5), world(5, 5));
    node->paint(world(5, 5), world(5.5f, 5.5f));
    EXPECT_EQ(renderer->getDrawCalls(), 0u);
}

TEST_F(ScribbleTest, PaintRevealsTheTargetExactlyInsideTheBrushShape) {
    ScribbleNode* node = makeNode();
    ASSERT_TRUE(node->useBrush(brushPath, Scribble::BrushPaint));
    // Target moved off centre: its pixel (tx, trow) lies on canvas pixel (tx + 4, trow + 6).
    ASSERT_TRUE(node->useTarget(targetPath, Vec2(20, 10)));
    // Two stamps in one call: each must land with its own offset into the target.
    node->paint(std::vector<Vec2>{world(16, 16), world(8, 20)});

    const Picture target = decoded(targetPath);
    const Picture brush = decoded(brushPath);
    const Picture canvas = readBack(node->getCanvas());
    ASSERT_EQ(canvas.width, 32);
    // Brush centred on canvas (cx, cy) covers columns cx-4..cx+3 and, from the top,
    // rows 28-cy..35-cy.
    const int stamps[][2] = {{16, 16}, {8, 20}};
    // The stamps touch but share no pixel: the first covers columns 12 to 19 and rows 12 to 19,
    // the second columns 4 to 11 and rows 8 to 15. The order in which they are drawn cannot change
    // the expected picture.
    int revealed = 0;
    for (int row = 0; row < 32; ++row) {
        for (int x = 0; x < 32; ++x) {
            const unsigned char* want = nullptr;
            for (const auto& st : stamps) {
                const int bx = x - (st[0] - 4), brow = row - (28 - st[1]);
                if (bx < 0 || bx >= 8 || brow < 0 || brow >= 8) continue;
                // Guards the lookup below against a negative index. The lowest column, 4, maps to
                // target column 0 and the lowest row, 8, to target row 2; moving the stamps or the
                // target can break this.
                ASSERT_TRUE(x - 4 >= 0 && row - 6 >= 0) << "stamps stay on the target";
                if (brush.at(bx, brow)[3] > 0) want = target.at(x - 4, row - 6);
            }
            const unsigned char zero[4] = {0, 0, 0, 0};
            if (!want)
                want = zero;
            else
                ++revealed;
            // Paint mode copies the target's bytes, so the match is exact in all four channels.
            // The pixels are put into vectors so that a failure prints their values.
            ASSERT_EQ(std::vector<int>(canvas.at(x, row), canvas.at(x, row) + 4),
                      std::vector<int>(want, want + 4))
                << "canvas pixel " << x << "," << row;
        }
    }
    // Keeps the test from passing on a blank canvas; two stamps can reveal 128 pixels at the most.
    EXPECT_GT(revealed, 60);
}

TEST_F(ScribbleTest, EraseLeavesOneMinusTargetAlpha) {
    ScribbleNode* node = makeNode();
    ASSERT_TRUE(node->useBrush(squarePath, Scribble::BrushErase));
    ASSERT_TRUE(node->useTarget(targetPath));
    // Erasing scales what is already on the canvas, so a blank one has to stay all zero and must
    // not pick up any of the target's colour.
    coverAll(node);
    const Picture empty = readBack(node->getCanvas());
    EXPECT_EQ(empty.rgba, std::vector<unsigned char>(32 * 32 * 4, 0));

    // Paint the whole target, then erase with a second picture over the left half.
    const std::string otherPath = writePicture("other.png", targetPattern(32, 32, 5), 32, 32);
    ASSERT_TRUE(node->useBrush(squarePath, Scribble::BrushPaint));
    coverAll(node);
    ASSERT_TRUE(node->useTarget(otherPath));
    // Changes the mode alone; the square brush picture chosen above stays in use.
    node->useBrush(Scribble::BrushErase);
    // Centres at x 4 and 12 cover columns 0 to 15, and the four values of y cover all the rows.
    // The right half keeps the plain painting as a control.
    for (int y = 4; y < 32; y += 8)
        node->paint(std::vector<Vec2>{world(4, y), world(12, y)});

    const Picture painted = decoded(targetPath);
    const Picture eraser = decoded(otherPath);
    const Picture canvas = readBack(node->getCanvas());
    for (int row = 0; row < 32; ++row) {
        for (int x = 0; x < 32; ++x) {
            for (int ch = 0; ch < 4; ++ch) {
                const int before = painted.at(x, row)[ch];
                // The eraser's alpha scales every channel, alpha included, and its colour plays no
                // part. A channel of 200 under an eraser alpha of 51 becomes 200 * 204 / 255 =
                // 160.
                const int want = x < 16 ? static_cast<int>(std::lround(
                                              before * (255 - eraser.at(x, row)[3]) / 255.0))
                                        : before;
                // One level of slack allows for the rounding of the blended result.
                ASSERT_NEAR(canvas.at(x, row)[ch], want, 1) << x << "," << row << " ch " << ch;
            }
        }
    }
}

TEST_F(ScribbleTest, TargetsAreAddedOnceAndMovedOnlyByUseWithAPoint) {
    ScribbleNode* node = makeNode();
    Scribble* s = node->getScribble();
    EXPECT_FALSE(node->isHasTarget(targetPath));
    EXPECT_TRUE(node->addTarget(targetPath, Vec2(3, 4)));
    // Adding a known name again succeeds but changes nothing: the target is still at (3, 4) when
    // it is used below, not at (9, 9).
    EXPECT_TRUE(node->addTarget(targetPath, Vec2(9, 9)));
    EXPECT_TRUE(node->isHasTarget(targetPath));
    EXPECT_TRUE(node->useTarget(targetPath));
    ASSERT_NE(s->getTarget(), nullptr);
    EXPECT_EQ(s->getTarget()->getPosition(), Vec2(3, 4));
    EXPECT_TRUE(node->useTarget(targetPath, Vec2(7, 8)));
    EXPECT_EQ(s->getTarget()->getPosition(), Vec2(7, 8));
    EXPECT_TRUE(node->useTarget(targetPath));
    EXPECT_EQ(s->getTarget()->getPosition(), Vec2(7, 8));

    // A name without a position is centred on the canvas.
    const std::string otherPath = writePicture("other.png", targetPattern(8, 8), 8, 8);
    // The centre is that of the 32 x 32 canvas, so the smaller 8 x 8 picture also ends up at (16,
    // 16).
    EXPECT_TRUE(node->useTarget(otherPath));
    EXPECT_EQ(s->getTarget()->getPosition(), Vec2(16, 16));

    // A screen's own sprite is used only under a new name.
    lace::Sprite* own = lace::Sprite::create(otherPath);
    lace::Sprite* tabled = s->getTarget();
    // The name is already in the table, so the sprite passed in is ignored, but the point still
    // moves the sprite that is stored under that name.
    EXPECT_TRUE(node->useTarget(own, otherPath, Vec2(1, 2)));
    EXPECT_EQ(s->getTarget(), tabled);
    EXPECT_EQ(tabled->getPosition(), Vec2(1, 2));
    auto* image = new lace::Image();
    ASSERT_TRUE(image->initWithImageFile(targetPath));
    lace::Sprite* built = lace::Sprite::createWithTexture(lace::Texture2D::createWithImage(image));
    // Gives back the reference that came with new; the sprite goes on using the texture made from
    // the image.
    image->release();
    EXPECT_TRUE(node->useTarget(built, "built", Vec2(5, 6)));
    EXPECT_EQ(s->getTarget(), built);
    EXPECT_EQ(built->getPosition(), Vec2(5, 6));
}

// Targets are told apart by texture, not by sprite. Two sprites of one file share a texture, so
// the second call is taken as the same target and its position of (9, 9) is dropped as well.
TEST_F(ScribbleTest, ASecondSpriteOfTheSameTextureKeepsTheFirst) {
    ScribbleNode* node = makeNode();
    Scribble* s = node->getScribble();
    lace::Sprite* first = lace::Sprite::create(targetPath);
    lace::Sprite* second = lace::Sprite::create(targetPath);
    ASSERT_EQ(first->getTexture(), second->getTexture());
    first->setPosition(5, 5);
    second->setPosition(9, 9);
    s->setTarget(first);
    s->setTarget(second);
    EXPECT_EQ(s->getTarget(), first);
    EXPECT_EQ(s->getTarget()->getPosition(), Vec2(5, 5));
}

TEST_F(ScribbleTest, MissingPicturesChangeNothing) {
    ScribbleNode* node = makeNode();
    Scribble* s = node->getScribble();
    ASSERT_TRUE(node->useBrush(brushPath, Scribble::BrushErase));
    ASSERT_TRUE(node->useTarget(targetPath));
    lace::Texture2D* brushTexture = s->getBrush()->getTexture();
    lace::Sprite* target = s->getTarget();

    logLines.clear();
    EXPECT_FALSE(node->useBrush("", Scribble::BrushPaint));
    EXPECT_TRUE(logged("Warning: Dot use this function frequently"));
    // Checked before the missing file is tried, so the assertion message found after that call can
    // only come from it.
    EXPECT_FALSE(logged("Assert failed: brush is null"));
    EXPECT_FALSE(node->useBrush((dir / "missing.png").string(), Scribble::BrushPaint));
    EXPECT_TRUE(logged("Assert failed: brush is null"));
    EXPECT_EQ(s->getBrush()->getTexture(), brushTexture);
    // Both failed calls asked for BrushPaint. A failed load must leave the mode and its blend as
    // they were, along with the picture.
    EXPECT_EQ(s->getBrushType(), Scribble::BrushErase);
    EXPECT_EQ(s->getBrush()->getBlendFunc(), (lace::BlendFunc{0, 0x0303}));

    const std::string missing = (dir / "gone.png").string();
    EXPECT_FALSE(node->addTarget(missing));
    EXPECT_FALSE(node->useTarget(missing, Vec2(1, 1)));
    EXPECT_FALSE(node->useTarget(missing));
    // A failed load leaves no entry in the table, whether it came through addTarget or through
    // either form of useTarget.
    EXPECT_FALSE(node->isHasTarget(missing));
    EXPECT_EQ(s->getTarget(), target);
}

TEST_F(ScribbleTest, BrushTypesSetTheirBlend) {
    ScribbleNode* node = makeNode();
    Scribble* s = node->getScribble();
    // A new node paints without any mode being set, and with blending off a stamp replaces what
    // lies under it.
    EXPECT_EQ(s->getBrushType(), Scribble::BrushPaint);
    EXPECT_EQ(s->getBrush()->getBlendFunc(), lace::BlendFunc::DISABLE);
    node->useBrush(Scribble::BrushErase);
    EXPECT_EQ(s->getBrush()->getBlendFunc(), (lace::BlendFunc{0, 0x0303}));
    s->setBrushType(7);  // stored, blend left alone
    EXPECT_EQ(s->getBrushType(), 7);
    EXPECT_EQ(s->getBrush()->getBlendFunc(), (lace::BlendFunc{0, 0x0303}));
}

TEST_F(ScribbleTest, EveryNodeHasItsOwnProgramAndInputs) {
    ScribbleNode* a = makeNode();
    ScribbleNode* b = makeNode();
    lace::GLProgramState* sa = a->getScribble()->getBrush()->getGLProgramState();
    lace::GLProgramState* sb = b->getScribble()->getBrush()->getGLProgramState();
    ASSERT_NE(sa, nullptr);
    ASSERT_NE(sb, nullptr);
    // A uniform is stored per program, so two nodes sharing one would overwrite each other's
    // inputs. The cache has a single slot for the name and holds the program of the latest node,
    // so it is no way to find the program of an earlier one.
    EXPECT_NE(sa->getGLProgram(), sb->getGLProgram());
    EXPECT_EQ(lace::GLProgramCache::getInstance()->getGLProgram("kScribbleShaderName"),
              sb->getGLProgram());
    for (const char* name :
         {"s_texture_brush", "v_texSize_brush", "s_texture_target", "v_texSize_target",
          "v_texCoord_target", "f_alpha_value_brush", "f_alpha_value_target", "v_solid_brush"}) {
        // A negative location would mean that the linked program has no such active uniform, and
        // values set under that name would never reach the shader.
        EXPECT_GE(sa->getGLProgram()->getUniformLocation(name), 0) << name;
    }
    ASSERT_TRUE(a->useBrush(squarePath, Scribble::BrushPaint));
    ASSERT_TRUE(a->useTarget(targetPath, Vec2(3, 3)));
    // The offset is worked out from the sizes of both pictures and the target's position, so the
    // brush and the target have to be set before this call.
    a->getScribble()->setPaintPosition(Vec2(10, 10));
    a->getScribble()->setTargetSolid(false);
    const lace::UniformValue* offset = sa->getUniform("v_texCoord_target");
    ASSERT_NE(offset, nullptr);
    // (10 - 3) + 16 - 4 and 32 - ((10 - 3) + 16 + 4)
    EXPECT_FLOAT_EQ(offset->data[0], 19);
    // The offset is the brush's top left corner within the target, with y counted from the top.
    // The brush centre is 7 units right of and above the target's, which puts its left edge at 23
    // - 4 = 19 and its top at 32 - 27 = 5.
    EXPECT_FLOAT_EQ(offset->data[1], 5);
    // The second node was never given a paint position, so it has no offset yet, and it keeps the
    // solid setting it started with while the first has switched its own off.
    EXPECT_EQ(sb->getUniform("v_texCoord_target"), nullptr);
    EXPECT_EQ(sb->getUniform("v_solid_brush")->intValue, 1);
    EXPECT_EQ(sa->getUniform("v_solid_brush")->intValue, 0);
}

TEST_F(ScribbleTest, AlphaThresholdOutsideZeroToOneIsReportedAndApplied) {
    ScribbleNode* node = makeNode();
    Scribble* s = node->getScribble();
    lace::GLProgramState* state = s->getBrush()->getGLProgramState();
    ASSERT_NE(state, nullptr);
    EXPECT_FLOAT_EQ(state->getUniform("f_alpha_value_brush")->data[0], 0);
    logLines.clear();
    s->setBrushAlphaTestValue(0.5f);
    EXPECT_TRUE(logLines.empty());
    s->setBrushAlphaTestValue(1.5f);
    EXPECT_TRUE(logged("Assert failed: Apha value must in [0.0,1.0]"));
    // The range check only reports: the value is neither clamped nor refused, and the shader gets
    // 1.5.
    EXPECT_FLOAT_EQ(state->getUniform("f_alpha_value_brush")->data[0], 1.5f);
    // The message is the same for both setters, so the log is emptied to make the next match prove
    // the target's setter.
    logLines.clear();
    s->setTargetAlphaTestValue(-0.25f);
    EXPECT_TRUE(logged("Assert failed: Apha value must in [0.0,1.0]"));
    EXPECT_FLOAT_EQ(state->getUniform("f_alpha_value_target")->data[0], -0.25f);
}

TEST_F(ScribbleTest, ResetCanvasClearsAndUndoesFadeAndTint) {
    ScribbleNode* node = makeNode();
    ASSERT_TRUE(node->useBrush(squarePath, Scribble::BrushPaint));
    ASSERT_TRUE(node->useTarget(targetPath));
    coverAll(node);
    lace::Sprite* picture = node->getCanvas()->getSprite();
    // Fade and tint sit on the sprite that shows the canvas, not in its pixels, so clearing the
    // pixels alone would leave the next painting faint and coloured.
    picture->setOpacity(40);
    picture->setColor(lace::Color3B(10, 20, 30));
    node->resetCanvas();
    EXPECT_EQ(picture->getOpacity(), 255);
    EXPECT_EQ(picture->getColor(), lace::Color3B::WHITE);
    EXPECT_EQ(readBack(node->getCanvas()).rgba, std::vector<unsigned char>(32 * 32 * 4, 0));
}

TEST_F(ScribbleTest, PaintingWithoutBrushOrTargetDrawsNothing) {
    ScribbleNode* node = makeNode();
    node->paint(world(10, 10), world(20, 20));  // no brush picture yet
    ASSERT_TRUE(node->useBrush(squarePath, Scribble::BrushPaint));
    node->paint(world(10, 10));  // no target yet
    // One read covers both attempts: had either left a mark, the canvas would no longer be all
    // zero.
    EXPECT_EQ(readBack(node->getCanvas()).rgba, std::vector<unsigned char>(32 * 32 * 4, 0));
}

// The shader's tests and fading, one stamp at canvas (16, 16) over the centred target.
TEST_F(ScribbleTest, ThresholdsAndFadingFollowTheShaderSteps) {
    // Each case turns on one rule and leaves the others idle: a target threshold of 0 lets every
    // target pixel pass, and a brush threshold of 0 drops only the fully transparent brush pixels.
    struct Case {
        const char* what;
        float brushThreshold, targetThreshold;
        bool solid;
    } cases[] = {
        {"brush alpha must pass 0.6", 0.6f, 0, true},
        {"target alpha below 0.5 is left out", 0, 0.5f, true},
        {"faded by the distance from the brush's corner", 0, 0, false},
    };
    const Picture target = decoded(targetPath);
    const Picture brush = decoded(brushPath);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new node for each case gives a blank canvas, so stamps of an earlier case cannot fill
        // pixels that this one should leave out.
        ScribbleNode* node = makeNode();
        Scribble* s = node->getScribble();
        ASSERT_TRUE(node->useBrush(brushPath, Scribble::BrushPaint));
        ASSERT_TRUE(node->useTarget(targetPath));
        s->setBrushAlphaTestValue(c.brushThreshold);
        s->setTargetAlphaTestValue(c.targetThreshold);
        s->setTargetSolid(c.solid);
        node->paint(world(16, 16));
        const Picture canvas = readBack(node->getCanvas());
        int stamped = 0;
        for (int brow = 0; brow < 8; ++brow) {
            for (int bx = 0; bx < 8; ++bx) {
                // The stamp covers columns and rows 12 to 19, and since the target is centred on a
                // canvas of its own size the same pair indexes both pictures.
                const int x = 12 + bx, row = 12 + brow;
                const unsigned char* t = target.at(x, row);
                // The two comparisons differ at the limit: a brush alpha equal to its threshold is
                // left out, while a target alpha equal to its threshold is kept.
                const bool kept = brush.at(bx, brow)[3] / 255.0f > c.brushThreshold &&
                                  t[3] / 255.0f >= c.targetThreshold;
                std::vector<int> want(4, 0);
                if (kept) {
                    ++stamped;
                    want.assign(t, t + 4);
                    // Distances are taken at pixel centres in brush widths, from the top left
                    // corner. The last pixel has u = v = 0.9375, a distance of about 1.326, so a
                    // target alpha of 200 becomes 133. Only alpha fades; the colour channels are
                    // copied as they are.
                    const float u = (bx + 0.5f) / 8, v = (brow + 0.5f) / 8;
                    if (!c.solid) want[3] = std::lround(t[3] * std::sqrt(u * u + v * v) / 2);
                }
                const unsigned char* got = canvas.at(x, row);
                for (int ch = 0; ch < 4; ++ch) {
                    // A solid stamp is a copy and must match exactly; the fade is computed in
                    // floats and may be one level off.
                    EXPECT_NEAR(got[ch], want[ch], c.solid ? 0 : 1)
                        << "brush pixel " << bx << "," << brow << " ch " << ch;
                }
            }
        }
        // The bounds make sure that each case both keeps and drops pixels, so neither a blank
        // stamp nor a full square can pass.
        EXPECT_GT(stamped, 5);
        EXPECT_LT(stamped, 64);
    }
}

TEST_F(ScribbleTest, CanvasFilteringAndObserversCanBeSwitched) {
    ScribbleNode* node = makeNode();
    Scribble* s = node->getScribble();
    lace::Texture2D* picture = node->getRender()->getSprite()->getTexture();
    s->disAntiAliasing(node->getCanvas());
    EXPECT_FALSE(picture->isAntiAliased());
    s->antiAliasing(node->getCanvas());
    EXPECT_TRUE(picture->isAntiAliased());

    int heard = 0;
    auto* center = lace::NotificationCenter::getInstance();
    for (const char* name : {"event_come_to_background", "event_come_to_foreground"}) {
        center->addObserver(
            node->getCanvas(), [&](lace::Ref*) { ++heard; }, name);
    }
    // Observers are removed by the object they were added for, under every name at once, so
    // neither of the two events may be heard afterwards.
    s->removeTargetObserver(node->getCanvas());
    center->postNotification("event_come_to_background", nullptr);
    center->postNotification("event_come_to_foreground", nullptr);
    EXPECT_EQ(heard, 0);
}

TEST_F(ScribbleTest, AProgramThatFailsIsNotRegisteredAndTheBrushKeepsItsOwn) {
    ScribbleNode* node = makeNode();
    Scribble* s = node->getScribble();
    lace::GLProgram* own = s->getBrush()->getGLProgram();
    lace::GLProgram* cached =
        lace::GLProgramCache::getInstance()->getGLProgram("kScribbleShaderName");
    // A failed compile returns null before anything is replaced: the name still leads to the
    // working program, and the brush can go on drawing with it.
    EXPECT_EQ(s->loadShader("void main() { this is not GLSL }", "kScribbleShaderName"), nullptr);
    EXPECT_EQ(lace::GLProgramCache::getInstance()->getGLProgram("kScribbleShaderName"), cached);
    EXPECT_EQ(s->getBrush()->getGLProgram(), own);
    // Asking again for the scribble program builds a new one for this brush.
    s->setBrushShader();
    EXPECT_NE(s->getBrush()->getGLProgram(), own);
    // The new program also takes over the name in the cache, as it does when another node is
    // created.
    EXPECT_EQ(lace::GLProgramCache::getInstance()->getGLProgram("kScribbleShaderName"),
              s->getBrush()->getGLProgram());
}

// --- ScribbleTouchNode ----------------------------------------------------

class ScribbleTouchTest : public ScribbleTest {
protected:
    // The node is returned disabled and outside any scene. The tests call enable themselves, and
    // touches reach it without a parent.
    ScribbleTouchNode* makeTouchNode() {
        ScribbleTouchNode* node = ScribbleTouchNode::create(lace::Size(32, 32));
        EXPECT_NE(node, nullptr);
        node->setPosition(kNodeX, kNodeY);
        EXPECT_TRUE(node->useBrush(squarePath, Scribble::BrushPaint));
        EXPECT_TRUE(node->useTarget(targetPath));
        return node;
    }
    // A listener after the node's (fixed priority 2) that counts the touches it is offered.
    void listenBehind() {
        // It counts began events only, and it hears them only when the node has refused the touch,
        // so the counter shows whether the node swallowed it.
        auto* listener = lace::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](lace::Touch*, lace::Event*) {
            ++behind;
            return true;
        };
        dispatcher()->addEventListenerWithFixedPriority(listener, 2);
    }
    static lace::EventDispatcher* dispatcher() {
        return lace::Director::getInstance()->getEventDispatcher();
    }
    static size_t paintedPixels(lace::RenderTexture* canvas) {
        const Picture p = readBack(canvas);
        size_t n = 0;
        // Starts at the first alpha byte and steps over whole pixels of four bytes.
        for (size_t i = 3; i < p.rgba.size(); i += 4)
            n += p.rgba[i] != 0;
        return n;
    }
    int behind = 0;
};

TEST_F(ScribbleTouchTest, DisabledNodeRefusesAndPassesTheTouchOn) {
    ScribbleTouchNode* node = makeTouchNode();
    listenBehind();
    EXPECT_FALSE(node->isEnabled());
    dispatcher()->dispatchTouch(lace::EventTouch::EventCode::BEGAN, 1, world(16, 16));
    // Ends the refused touch before enabling, so that the next one starts afresh under its own id.
    dispatcher()->dispatchTouch(lace::EventTouch::EventCode::ENDED, 1, world(16, 16));
    EXPECT_EQ(behind, 1);
    EXPECT_EQ(paintedPixels(node->getCanvas()), 0u);

    node->enable();
    dispatcher()->dispatchTouch(lace::EventTouch::EventCode::BEGAN, 2, world(16, 16));
    EXPECT_EQ(behind, 1);  // taken and swallowed
    // One touch is one stamp of the 8 x 8 square brush, painted as soon as the touch begins and
    // without any move.
    EXPECT_EQ(paintedPixels(node->getCanvas()), 64u);
}

TEST_F(ScribbleTouchTest, DragBegunEnabledKeepsPaintingAfterDisable) {
    ScribbleTouchNode* node = makeTouchNode();
    node->enable();
    dispatcher()->dispatchTouch(lace::EventTouch::EventCode::BEGAN, 1, world(4, 4));
    node->disable();
    dispatcher()->dispatchTouch(lace::EventTouch::EventCode::MOVED, 1, world(28, 4));
    // From the finger back toward where it was: x 28 down to 6 (step 2), 8 rows high.
    EXPECT_EQ(paintedPixels(node->getCanvas()), 32u * 8u);
    dispatcher()->dispatchTouch(lace::EventTouch::EventCode::ENDED, 1, world(28, 4));
    // Whether the node is enabled is asked when a touch begins, so this new one is refused. It
    // lies near the top of the canvas, clear of the painted band, where a stamp would raise the
    // count.
    dispatcher()->dispatchTouch(lace::EventTouch::EventCode::BEGAN, 2, world(16, 28));
    EXPECT_EQ(paintedPixels(node->getCanvas()), 32u * 8u);
}

TEST_F(ScribbleTouchTest, ListenerGoesWithExitAndWithTheNode) {
    lace::Scene* scene = lace::Scene::create();
    lace::Director::getInstance()->runWithScene(scene);
    ScribbleTouchNode* node = makeTouchNode();
    node->enable();
    scene->addChild(node);
    // The pool still holds the node, so it outlives its removal and can be added again below.
    scene->removeChild(node);
    dispatcher()->dispatchTouch(lace::EventTouch::EventCode::BEGAN, 1, world(16, 16));
    dispatcher()->dispatchTouch(lace::EventTouch::EventCode::ENDED, 1, world(16, 16));
    EXPECT_EQ(paintedPixels(node->getCanvas()), 0u);
    scene->addChild(node);  // not registered again
    dispatcher()->dispatchTouch(lace::EventTouch::EventCode::BEGAN, 2, world(16, 16));
    // The node is still enabled here, yet it hears nothing: its listener went when it left the
    // scene, and coming back does not restore it.
    EXPECT_EQ(paintedPixels(node->getCanvas()), 0u);

    // One that never entered a scene and dies must not leave its listener behind.
    ScribbleTouchNode* loose = makeTouchNode();
    loose->enable();
    // Drops the last reference, so the loose pointer must not be used from here on. The first node
    // lives on because the scene holds it.
    lace::AutoreleasePool::getInstance().clear();
    listenBehind();
    dispatcher()->dispatchTouch(lace::EventTouch::EventCode::BEGAN, 3, world(16, 16));
    // The touch got through to the listener behind, so neither the dead node nor the one that left
    // the scene still takes touches.
    EXPECT_EQ(behind, 1);
}

}  // namespace

namespace {
// A node still waiting for the end of its frame when the engine is reset dies without a
// dispatcher to leave.
TEST_F(ScribbleTouchTest, OneDyingInAnEngineResetLeavesNoListener) {
    // This reference keeps the canvas alive after its node has gone, so that its count can still
    // be read.
    lace::RefPtr<lace::RenderTexture> canvas = makeTouchNode()->getCanvas();
    lace::Director::getInstance()->reset();
    EXPECT_EQ(canvas->getReferenceCount(), 1u);  // the node has let go of it: it is gone
}
}  // namespace
