/*
 * Checks the HSB recolouring in ImageColorSpace at two levels: raw RGBA bytes and whole lace
 * images. Hand-worked single pixels pin down the integer results first, and those single-pixel
 * calls then serve as the reference for clamping and for large buffers. The image tests in turn
 * use the byte routine as their reference, so a wrong rule shows up in the table of cases and not
 * in them. Images live in the shared autorelease pool, which the fixture empties after each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "lace/lace.h"
#include "widgets/ImageColorSpace.h"

namespace {

using Pixel = std::array<unsigned char, 4>;

// Takes the pixel by value because recolourPixels writes in place; the caller's pixel stays intact
// and can be compared with the result.
Pixel recoloured(Pixel p, int hue, int saturation, int brightness) {
    ImageColorSpace::recolourPixels(p.data(), 1, hue, saturation, brightness);
    return p;
}

// Channels are in R, G, B, A order. Hue is in degrees, saturation and brightness are percentages,
// and 0 leaves that property alone. For example, brightness -20 keeps 80% of each channel, so 200,
// 100, 50 becomes 160, 80, 40. At brightness +100 a pixel that is not black ends with each colour
// channel equal to its alpha, such as 77, 77, 77 at alpha 77.
struct Case {
    const char* what;
    Pixel in;
    int hue, saturation, brightness;
    Pixel out;
};

// Worked by hand from the integer rules; each row exercises a different branch.
const Case kCases[] = {
    {"red turned 120 is green", {255, 0, 0, 255}, 120, 0, 0, {0, 255, 0, 255}},
    {"red turned -30 wraps once, mid lowered by L=127",
     {255, 0, 0, 255},
     -30,
     0,
     0,
     {255, 0, 127, 255}},
    {"red turned 60 lands in row 1", {255, 0, 0, 255}, 60, 0, 0, {254, 255, 0, 255}},
    {"red turned 180 lands in row 3", {255, 0, 0, 255}, 180, 0, 0, {0, 254, 255, 255}},
    {"red turned 240 lands in row 4", {255, 0, 0, 255}, 240, 0, 0, {0, 0, 255, 255}},
    {"red turned 300 lands in row 5", {255, 0, 0, 255}, 300, 0, 0, {255, 0, 254, 255}},
    {"red turned 360 lands in row 6", {255, 0, 0, 255}, 360, 0, 0, {255, 0, 0, 255}},
    {"pale pink turned 120 lifts mid (L>128)",
     {255, 200, 200, 255},
     120,
     0,
     0,
     {200, 255, 197, 255}},
    {"orange turned 90 pulls mid by Sat<255", {200, 100, 50, 255}, 90, 0, 0, {76, 200, 50, 255}},
    {"saturation +50", {200, 100, 50, 255}, 0, 50, 0, {250, 84, 0, 255}},
    {"saturation -50", {200, 100, 50, 255}, 0, -50, 0, {163, 112, 87, 255}},
    {"brightness -20", {200, 100, 50, 255}, 0, 0, -20, {160, 80, 40, 255}},
    {"hue, saturation, brightness in order, brightening scaled by alpha",
     {200, 100, 50, 128},
     90,
     50,
     20,
     {43, 125, 25, 128}},
    {"grey ignores hue", {128, 128, 128, 255}, 90, 0, 0, {128, 128, 128, 255}},
    {"grey ignores saturation up", {128, 128, 128, 255}, 0, 100, 0, {128, 128, 128, 255}},
    {"grey ignores saturation down", {128, 128, 128, 255}, -200, -100, 0, {128, 128, 128, 255}},
    {"grey brightness +50", {128, 128, 128, 255}, 0, 0, 50, {191, 191, 191, 255}},
    {"brightness +100 gives white scaled by alpha",
     {200, 100, 50, 255},
     0,
     0,
     100,
     {255, 255, 255, 255}},
    {"brightness +100 at alpha 77", {10, 20, 30, 77}, 40, 30, 100, {77, 77, 77, 77}},
    {"brightness +100 at alpha 1", {1, 0, 0, 1}, 0, 0, 100, {1, 1, 1, 1}},
    {"brightness -100 gives black", {200, 100, 50, 255}, 0, 0, -100, {0, 0, 0, 255}},
    {"brightness -100 keeps alpha", {255, 255, 255, 128}, 120, 50, -100, {0, 0, 0, 128}},
    {"black stays black, opaque", {0, 0, 0, 255}, 120, 50, 100, {0, 0, 0, 255}},
    {"black stays black, alpha 1", {0, 0, 0, 1}, -30, -50, 100, {0, 0, 0, 1}},
    {"black stays black, clear", {0, 0, 0, 0}, 0, 0, 100, {0, 0, 0, 0}},
    {"nearly black is not black", {1, 0, 0, 255}, 0, 0, 100, {255, 255, 255, 255}},
};

TEST(ImageColorSpace, IntegerRulesGiveTheseBytes) {
    for (const Case& c : kCases) {
        // The row's text is printed on a mismatch, and EXPECT lets the remaining rows run.
        EXPECT_EQ(recoloured(c.in, c.hue, c.saturation, c.brightness), c.out) << c.what;
    }
}

TEST(ImageColorSpace, AlphaIsNeverChanged) {
    const int shifts[][3] = {{120, 0, 0}, {-30, 100, 0}, {0, -100, 0},
                             {0, 0, 100}, {0, 0, -100},  {300, 100, 100}};
    for (int a : {0, 1, 2, 77, 128, 254, 255}) {
        for (const auto& s : shifts) {
            // Colour channels may exceed alpha here, as with 200 at alpha 0, so alpha must survive
            // even for bytes that are not valid premultiplied colour.
            Pixel in = {200, 40, 90, static_cast<unsigned char>(a)};
            EXPECT_EQ(recoloured(in, s[0], s[1], s[2])[3], a) << a;
        }
    }
}

// The colour tables are ours, but a broken one must not reach int overflow.
TEST(ImageColorSpace, ShiftsBeyondTheTablesRangeAreHeldAtIt) {
    const Pixel pixels[] = {{200, 100, 50, 255}, {30, 200, 120, 90}, {255, 200, 200, 255}};
    for (const Pixel& p : pixels) {
        EXPECT_EQ(recoloured(p, INT_MAX, 0, 0), recoloured(p, 360, 0, 0));
        // INT_MIN has no positive counterpart in int, so the shift has to be limited before it is
        // negated or added to a hue.
        EXPECT_EQ(recoloured(p, INT_MIN, 0, 0), recoloured(p, -360, 0, 0));
        // Saturation and brightness are held to -100..100, whereas hue is held to -360..360.
        EXPECT_EQ(recoloured(p, 0, 150, 0), recoloured(p, 0, 100, 0));
        EXPECT_EQ(recoloured(p, 0, INT_MIN, 0), recoloured(p, 0, -100, 0));
        EXPECT_EQ(recoloured(p, 0, 0, INT_MAX), recoloured(p, 0, 0, 100));
        EXPECT_EQ(recoloured(p, 0, 0, -101), recoloured(p, 0, 0, -100));
    }
}

// Magenta sits at hue -60; a full turn back leaves it before the wheel, with no row to use.
TEST(ImageColorSpace, HueLandingBeforeTheWheelKeepsTheColour) {
    // The sum is -60 - 360 = -420, and a single wrap of +360 gives -60, still below zero, so the
    // input colour is expected back.
    EXPECT_EQ(recoloured({255, 0, 255, 255}, -360, 0, 0), (Pixel{255, 0, 255, 255}));
}

// A large picture goes through tables and a small cache of answers; with more colours than the
// cache has room for, and repeats near and far, every pixel must match its own recolouring.
TEST(ImageColorSpace, ABufferMatchesItsPixelsOneByOne) {
    std::vector<Pixel> palette;
    uint32_t seed = 7;
    // Unsigned arithmetic wraps at 32 bits, and the fixed seed makes every run build the same
    // palette. The low byte, used as alpha, repeats only every 256 steps, so 9000 entries cover
    // every alpha value.
    for (int i = 0; i < 9000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        palette.push_back(
            {static_cast<unsigned char>(seed >> 24), static_cast<unsigned char>(seed >> 16),
             static_cast<unsigned char>(seed >> 8), static_cast<unsigned char>(seed)});
    }
    // These two are added by hand, since the generator need not produce them: black and
    // not-quite-black, both at alpha 0.
    palette.push_back({0, 0, 0, 0});
    palette.push_back({1, 0, 0, 0});
    std::vector<Pixel> pixels;
    for (int i = 0; i < 60000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Dropping the low 8 bits avoids the short cycles they have in this kind of generator.
        const Pixel& p = palette[(seed >> 8) % palette.size()];
        pixels.push_back(p);
        // Every fifth draw is doubled to give adjacent repeats, making 72000 pixels in all;
        // drawing from about 9000 colours gives the distant ones.
        if (i % 5 == 0) pixels.push_back(p);
    }
    for (const auto& shift : {std::array<int, 3>{70, 30, 25}, {-200, -60, -10}, {0, 0, 40}}) {
        std::vector<Pixel> buffer = pixels;
        // The count is in pixels, not bytes. Passing the first pixel's data works because the
        // vector stores its four-byte arrays back to back.
        ImageColorSpace::recolourPixels(buffer[0].data(), buffer.size(), shift[0], shift[1],
                                        shift[2]);
        for (size_t i = 0; i < pixels.size(); ++i) {
            ASSERT_EQ(buffer[i], recoloured(pixels[i], shift[0], shift[1], shift[2])) << i;
        }
    }
}

// The returned image belongs to the autorelease pool, so callers must not delete it. The buffer
// must hold width * height * 4 bytes, because its length is not passed on.
lace::Image* rawImage(const std::vector<unsigned char>& rgba, int width, int height,
                      bool premultiplied) {
    auto* image = new lace::Image();
    // EXPECT is used because gtest's ASSERT macros can only return from void functions.
    EXPECT_TRUE(image->initWithRawData(rgba.data(), width, height, premultiplied));
    image->autorelease();
    return image;
}

class ImageWithHSB : public ::testing::Test {
protected:
    void TearDown() override { lace::AutoreleasePool::getInstance().clear(); }
    // Six pixels for a 3 by 2 image, mixing opaque, grey, black and nearly clear ones; some have
    // channels above their alpha.
    const std::vector<unsigned char> bytes = {200, 100, 50, 255, 0, 0,   0,  7, 128, 128, 128, 254,
                                              255, 0,   0,  128, 3, 200, 90, 1, 10,  20,  30,  77};
};

TEST_F(ImageWithHSB, NoShiftIsTheVeryImage) {
    lace::Image* image = rawImage(bytes, 3, 2, true);
    const unsigned before = image->getReferenceCount();
    EXPECT_EQ(ImageColorSpace::imageWithHSB(image, 0, 0, 0), image);
    // An unchanged count shows that the caller gets no extra reference to release.
    EXPECT_EQ(image->getReferenceCount(), before);
}

TEST_F(ImageWithHSB, ShiftedCopyLeavesTheInputAlone) {
    // The premultiplied flag on the input must affect neither the bytes produced nor the result's
    // own flag, which is false both times.
    for (bool flagged : {false, true}) {
        lace::Image* image = rawImage(bytes, 3, 2, flagged);
        lace::Image* result = ImageColorSpace::imageWithHSB(image, -30, 50, 20);
        ASSERT_NE(result, nullptr);
        ASSERT_NE(result, image);
        EXPECT_EQ(result->getWidth(), 3);
        EXPECT_EQ(result->getHeight(), 2);
        EXPECT_FALSE(result->hasPremultipliedAlpha());
        EXPECT_TRUE(lace::AutoreleasePool::getInstance().contains(result));
        // The pool holds the only reference, so a caller must retain the result to keep it once
        // the pool is cleared.
        EXPECT_EQ(result->getReferenceCount(), 1u);
        std::vector<unsigned char> want = bytes;
        ImageColorSpace::recolourPixels(want.data(), want.size() / 4, -30, 50, 20);
        EXPECT_EQ(
            std::vector<unsigned char>(result->getData(), result->getData() + result->getDataLen()),
            want);
        EXPECT_EQ(
            std::vector<unsigned char>(image->getData(), image->getData() + image->getDataLen()),
            bytes);
    }
}

TEST_F(ImageWithHSB, NoPixelsGivesNullAndSaysSo) {
    std::vector<std::string> lines;
    // The lambda refers to the local vector, so the observer has to be removed before this test
    // returns.
    const int observer = lace::Log::addObserver([&](const std::string& l) { lines.push_back(l); });
    auto* empty = new lace::Image();
    empty->autorelease();
    EXPECT_EQ(ImageColorSpace::imageWithHSB(empty, 10, 0, 0), nullptr);
    // A non-zero shift is needed here, because with all three at zero the function hands back its
    // input.
    EXPECT_EQ(ImageColorSpace::imageWithHSB(nullptr, 0, 0, 5), nullptr);
    lace::Log::removeObserver(observer);
    // Stops the test before the indexing below if fewer lines were logged; the observer is already
    // removed by then, so an early return leaves none behind.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Create PixelData error!");
    EXPECT_EQ(lines[1], "Create PixelData error!");
}

}  // namespace
