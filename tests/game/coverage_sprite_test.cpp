/*
 * Checks a paint canvas that measures how much of a target picture has been painted onto it. The
 * fixture writes a patterned target and a square brush to disk, and the tests stamp that brush
 * over whole columns of a 32 by 32 canvas. The result behaves as a ratio of counted pixels on the
 * canvas to counted pixels in the target, so the first test pins down which pixels count and the
 * later ones build on that. The target is set before painting and survives a reset of the canvas.
 */
#include <gtest/gtest.h>

#include "items/CoverageSprite.h"
#include "paint_fixture.h"

using namespace painttest;
using lace::Vec2;

namespace {

class CoverageSpriteTest : public PaintTest {
protected:
    void SetUp() override {
        PaintTest::SetUp();
        targetPath = writePicture("target.png", targetPattern(32, 32), 32, 32);
        squarePath = writePicture("square.png", solidBrush(8, 8), 8, 8);
    }
    CoverageSprite* makeSprite() {
        CoverageSprite* sprite = CoverageSprite::create(32, 32);
        EXPECT_NE(sprite, nullptr);
        // Centred on 16, the 32-unit canvas spans 0 to 32 both ways.
        sprite->setPosition(16, 16);  // canvas points are world points
        EXPECT_TRUE(sprite->useBrush(squarePath, Scribble::BrushPaint));
        return sprite;
    }
    // The square brush on an 8-unit grid, over `columns` of the four columns of the canvas.
    static void cover(CoverageSprite* sprite, int columns = 4) {
        // A stamp is 8 by 8 around its point, so x = 4 fills 0 to 8. With columns = 2, x takes 4
        // and 12 and y takes 4, 12, 20 and 28: eight stamps over the left half.
        std::vector<Vec2> points;
        for (int y = 4; y < 32; y += 8)
            for (int x = 4; x < 8 * columns; x += 8)
                points.push_back(Vec2(x, y));
        sprite->paint(points);
    }
    static int countOf(CoverageSprite* sprite, const Picture& picture) {
        // Not released here, because calcute takes over the reference that new created.
        auto* image = new lace::Image();
        EXPECT_TRUE(image->initWithRawData(picture.rgba.data(), picture.width, picture.height));
        return sprite->calcute(image);
    }
    std::string targetPath, squarePath;
};

TEST_F(CoverageSpriteTest, CountsPixelsAboveAlphaTenThatAreNotBlack) {
    CoverageSprite* sprite = makeSprite();
    struct Case {
        unsigned char px[4];
        int counted;
    } cases[] = {
        {{255, 255, 255, 10}, 0}, {{1, 0, 0, 11}, 1}, {{0, 0, 0, 255}, 0}, {{0, 1, 0, 11}, 1},
        {{0, 0, 1, 255}, 1},      {{0, 0, 0, 0}, 0},  {{9, 9, 9, 0}, 0},   {{200, 0, 0, 128}, 1},
    };
    // The same eight pixels as one 8 by 1 picture, whose count must be the sum of the single
    // results, 4.
    Picture all{static_cast<int>(std::size(cases)), 1, {}};
    for (const Case& c : cases) {
        EXPECT_EQ(countOf(sprite, Picture{1, 1, {c.px, c.px + 4}}), c.counted)
            << int(c.px[0]) << "," << int(c.px[1]) << "," << int(c.px[2]) << "," << int(c.px[3]);
        all.rgba.insert(all.rgba.end(), c.px, c.px + 4);
    }
    EXPECT_EQ(countOf(sprite, all), 4);

    // calcute takes the caller's reference over.
    auto* image = new lace::Image();
    ASSERT_TRUE(image->initWithRawData(all.rgba.data(), all.width, 1));
    image->retain();
    sprite->calcute(image);
    EXPECT_EQ(image->getReferenceCount(), 1u);
    image->release();
    EXPECT_EQ(sprite->calcute(nullptr), 0);
}

TEST_F(CoverageSpriteTest, CoverageRisesToOneAndResetBringsItBack) {
    CoverageSprite* sprite = makeSprite();
    EXPECT_TRUE(sprite->useTarget(targetPath));
    const int targetCount = sprite->getTargetPixelCount();
    EXPECT_EQ(targetCount, countOf(sprite, decoded(targetPath)));
    EXPECT_GT(targetCount, 900);
    EXPECT_EQ(sprite->coveredFraction(), 0.0f);

    cover(sprite, 2);
    const float half = sprite->coveredFraction();
    // A range, since the pixels that do not count need not be split evenly between the two halves.
    EXPECT_GT(half, 0.45f);
    EXPECT_LT(half, 0.55f);
    cover(sprite);
    EXPECT_EQ(sprite->coveredFraction(), 1.0f);
    EXPECT_EQ(readBack(sprite->getCanvas()).rgba, decoded(targetPath).rgba);

    sprite->resetCanvas();
    EXPECT_EQ(sprite->coveredFraction(), 0.0f);
    EXPECT_EQ(sprite->getTargetPixelCount(), targetCount);

    // Erasing through an opaque picture over three columns of four leaves about a quarter.
    cover(sprite);
    const std::string wipePath = writePicture("wipe.png", solidBrush(32, 32), 32, 32);
    // Naming the base class skips CoverageSprite's own useTarget, which would count the wipe
    // picture as the new target.
    ASSERT_TRUE(sprite->ScribbleNode::useTarget(wipePath));
    sprite->useBrush(Scribble::BrushErase);
    // Three columns erase 24 of 32 pixels across, leaving 8 / 32 = 0.25 of the picture.
    cover(sprite, 3);
    const float left = sprite->coveredFraction();
    EXPECT_GT(left, 0.2f);
    EXPECT_LT(left, 0.3f);
}

TEST_F(CoverageSpriteTest, TargetWithoutCountedPixelsGivesZero) {
    CoverageSprite* sprite = makeSprite();
    ASSERT_TRUE(sprite->useTarget(targetPath));
    cover(sprite);
    // Black and nearly transparent only: nothing to count.
    std::vector<unsigned char> px;
    for (int i = 0; i < 16 * 16; ++i) {
        const bool black = i % 2 == 0;
        px.insert(px.end(), {static_cast<unsigned char>(black ? 0 : 200), 40, 0,
                             static_cast<unsigned char>(black ? 255 : 10)});
        // The last four bytes are red, green, blue and alpha, so size - 3 is green: the 40 becomes
        // 0 and the even pixels are pure black.
        if (black) px[px.size() - 3] = 0;
    }
    const std::string blankPath = writePicture("blank.png", px, 16, 16);
    EXPECT_TRUE(sprite->useTarget(blankPath));
    EXPECT_EQ(sprite->getTargetPixelCount(), 0);
    // A target count of 0 cannot serve as a divisor; the fraction is defined as 0 here.
    EXPECT_EQ(sprite->coveredFraction(), 0.0f);  // the canvas still holds the first target

    // A picture that cannot be decoded counts 0 and is not made the target.
    const std::string missing = (dir / "missing.png").string();
    EXPECT_FALSE(sprite->useTarget(missing));
    EXPECT_EQ(sprite->getTargetPixelCount(), 0);
    EXPECT_EQ(sprite->coveredFraction(), 0.0f);
}

}  // namespace
