/*
 * Draws short texts with TextRasterizer::render and judges the TextBitmap by its size, its list of
 * lines and the alpha of its pixels. inkOf reduces the pixels to a bounding box, which the
 * placement tests compare with the picture's edges, its middle and the line height. Those bounds
 * are loose, as exact pixel positions depend on the font testFontPath finds. The last tests feed
 * it bad fonts, sizes and bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "TestFont.h"
#include "lace/lace.h"
#include "lace/scene/TextRasterizer.h"

using namespace lace;

namespace {

// Inclusive bounds that start inverted, so the first inked pixel sets all four. They are updated
// together, which is why any() needs to look at maxX alone.
struct Ink {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool any() const { return maxX >= 0; }
};

// Scans rows rowFrom up to but not including rowTo; a negative rowTo means down to the last row.
Ink inkOf(const TextBitmap& b, int rowFrom = 0, int rowTo = -1) {
    Ink ink;
    if (rowTo < 0) rowTo = b.height;
    for (int y = rowFrom; y < rowTo; ++y) {
        for (int x = 0; x < b.width; ++x) {
            // Alpha is the fourth byte of a pixel: in a picture 540 wide, x 2 and y 1 give (540 +
            // 2) * 4 + 3 = 2171. Any coverage above zero counts, however faint.
            if (b.rgba[(size_t(y) * size_t(b.width) + size_t(x)) * 4 + 3] == 0) continue;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
        }
    }
    return ink;
}

const char* kMessage = "Are you sure you want to start a new wedding? All your work will be lost.";

}  // namespace

TEST(TextRasterizer, WrapsWordsInsideTheBoxAndCentresTheBlock) {
    const std::string font = testFontPath();
    ASSERT_FALSE(font.empty()) << "no test font installed";
    TextBitmap b;
    ASSERT_TRUE(TextRasterizer::render(font, 36, kMessage, Size(540, 220), TextHAlignment::CENTER,
                                       TextVAlignment::CENTER, &b));
    EXPECT_EQ(b.width, 540);
    EXPECT_EQ(b.height, 220);
    ASSERT_GE(b.lines.size(), 2u);
    // The words come out in order, none lost or split.
    std::vector<std::string> got;
    for (const std::string& l : b.lines)
        for (const std::string& w : words(l))
            got.push_back(w);
    EXPECT_EQ(got, words(kMessage));

    // Nothing is clipped: the ink keeps clear of the picture's edges, and sits in its middle.
    Ink ink = inkOf(b);
    // A blank picture would pass the four edge checks below, since minX stays at 1 << 30 and maxX
    // at -1.
    ASSERT_TRUE(ink.any());
    EXPECT_GT(ink.minX, 0);
    EXPECT_LT(ink.maxX, b.width - 1);
    EXPECT_GT(ink.minY, 0);
    EXPECT_LT(ink.maxY, b.height - 1);
    EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, b.width / 2.0, 6);
    // Ascenders and descenders reach unequally far from the middle of a line, so the vertical
    // tolerance grows with the line height.
    EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, b.height / 2.0, b.lineHeight / 3);

    // Premultiplied white: every channel equals the coverage.
    for (size_t i = 0; i < b.rgba.size(); i += 4) {
        ASSERT_EQ(b.rgba[i], b.rgba[i + 3]);
        ASSERT_EQ(b.rgba[i + 1], b.rgba[i + 3]);
    }
}

TEST(TextRasterizer, AlignmentsPlaceEachLine) {
    const std::string font = testFontPath();
    ASSERT_FALSE(font.empty());
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
    };
    // Opposite corners: between them the two cases use LEFT, RIGHT, TOP and BOTTOM once each, so
    // testing h alone below also tells which v applies.
    for (Case k : {Case{TextHAlignment::LEFT, TextVAlignment::TOP},
                   Case{TextHAlignment::RIGHT, TextVAlignment::BOTTOM}}) {
        TextBitmap b;
        ASSERT_TRUE(TextRasterizer::render(font, 24, "Mi", Size(300, 200), k.h, k.v, &b));
        Ink ink = inkOf(b);
        ASSERT_TRUE(ink.any());
        if (k.h == TextHAlignment::LEFT) {
            EXPECT_LT(ink.minX, 6);
            EXPECT_LT(ink.minY, int(b.lineHeight));
        } else {
            EXPECT_GT(ink.maxX, b.width - 6);
            EXPECT_GT(ink.maxY, b.height - int(b.lineHeight));
        }
    }
}

TEST(TextRasterizer, BreaksAtNewlinesAndCutsAWordWiderThanTheBox) {
    const std::string font = testFontPath();
    ASSERT_FALSE(font.empty());
    TextBitmap b;
    ASSERT_TRUE(TextRasterizer::render(font, 20, "one\ntwo", Size(), TextHAlignment::LEFT,
                                       TextVAlignment::TOP, &b));
    EXPECT_EQ(b.lines, (std::vector<std::string>{"one", "two"}));
    // The height is rounded up once for the block, not per line: a line height of 23.4 would give
    // 47, not 48.
    EXPECT_EQ(b.height, int(std::ceil(b.lineHeight * 2)));

    // Only the width is bounded here. The bitmap is reused, so lines left from the call above
    // would show up in the joined text.
    ASSERT_TRUE(TextRasterizer::render(font, 20, "Supercalifragilistic", Size(60, 0),
                                       TextHAlignment::LEFT, TextVAlignment::TOP, &b));
    ASSERT_GE(b.lines.size(), 3u);
    std::string joined;
    for (const std::string& l : b.lines)
        joined += l;
    EXPECT_EQ(joined, "Supercalifragilistic");
    EXPECT_EQ(b.width, 60);
    // Each cut line fits: drawn alone without a box, it is no wider than the box.
    for (size_t i = 0; i < b.lines.size(); ++i) {
        const std::string& l = b.lines[i];
        TextBitmap alone;
        ASSERT_TRUE(TextRasterizer::render(font, 20, l, Size(), TextHAlignment::LEFT,
                                           TextVAlignment::TOP, &alone));
        EXPECT_LE(alone.width, 60) << l;
        // The last line holds the remainder and may be short, so it is exempt.
        if (i + 1 < b.lines.size()) {
            EXPECT_GT(alone.width, 40) << l;  // as much as fits went on it
        }
    }
}

TEST(TextRasterizer, MissingOrBrokenFontIsReportedNotFatal) {
    std::vector<std::string> lines;
    // The observer refers to a local vector, so it must be removed before the test returns. The
    // checks in between are EXPECTs, as a failed ASSERT would return early and skip the removal.
    int id = Log::addObserver([&](const std::string& l) { lines.push_back(l); });
    TextBitmap b;
    EXPECT_FALSE(TextRasterizer::render("/nonexistent/font.ttf", 36, "x", Size(),
                                        TextHAlignment::LEFT, TextVAlignment::TOP, &b));
    // A file that is there but is no font.
    EXPECT_FALSE(TextRasterizer::render(std::string(ORVANTA_SOURCE_DIR) + "/CMakeLists.txt", 36,
                                        "x", Size(), TextHAlignment::LEFT, TextVAlignment::TOP,
                                        &b));
    const std::string font = testFontPath();
    EXPECT_FALSE(TextRasterizer::render(font, -3, "x", Size(), TextHAlignment::LEFT,
                                        TextVAlignment::TOP, &b));
    // A box no picture can hold.
    EXPECT_FALSE(TextRasterizer::render(font, 12, "x", Size(1e30f, 5), TextHAlignment::LEFT,
                                        TextVAlignment::TOP, &b));
    Log::removeObserver(id);
    // Four renders were refused, and each should have logged at least one line.
    EXPECT_GE(lines.size(), 4u);
    EXPECT_EQ(b.width, 0);
}

TEST(TextRasterizer, BrokenUtf8StillDraws) {
    const std::string font = testFontPath();
    ASSERT_FALSE(font.empty());
    TextBitmap b;
    // 0xFF never occurs in UTF-8, and the first 0xC3 opens a two-byte sequence that "b" does not
    // continue, so each becomes one U+FFFD, while the valid pair after "b" is kept. The literal is
    // split because "\xc3b" would be read as a single hex escape.
    ASSERT_TRUE(TextRasterizer::render(font, 20, std::string("a\xff\xc3") + "b\xc3\xa9", Size(),
                                       TextHAlignment::LEFT, TextVAlignment::TOP, &b));
    ASSERT_EQ(b.lines.size(), 1u);
    EXPECT_EQ(b.lines[0],
              "a\xEF\xBF\xBD\xEF\xBF\xBD"
              "b\xC3\xA9");
}
