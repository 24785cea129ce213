// Text that must not be cut: shrunk until its whole words fit the box; and the outline
// drawn under the fill, in the colours asked for.
#include <gtest/gtest.h>

#include <sstream>

#include "TestFont.h"
#include "lace/lace.h"
#include "lace/scene/TextRasterizer.h"

using namespace lace;

// Renders each case twice at a requested size of 48, once with shrinking and once without, so a
// pass shows both that the shrunk text fits and that shrinking was needed.
TEST(TextFit, ShrinkingKeepsEveryWordWholeInsideTheBox) {
    const std::string font = testFontPath();
    ASSERT_FALSE(font.empty());
    struct Case {
        const char* what;
        std::string text;
        Size box;
        // True when size 48 is too large for the box. It is checked twice: the shrunk render must
        // report a size under 48, and the plain render must report that it does not fit.
        bool shrinks;
    } cases[] = {
        {"fits as it is", "Wer ist die Braut?", Size(540, 220), false},
        {"too many lines", "Das Bild konnte nicht gespeichert werden. Schau nach, ob auf dem "
                           "Gerät noch Platz ist, und versuch es noch einmal.",
         Size(540, 120), true},
        {"a word wider than the box", "Datenschutz-Einstellungen", Size(200, 220), true},
        {"Cyrillic, outlined", "Твоя картинка теперь в избранном!", Size(300, 100), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextStyle style;
        style.shrinkToFit = true;
        style.outlineWidth = 6;
        TextBitmap b;
        // A failed ASSERT returns from the whole test, so the cases after it do not run.
        ASSERT_TRUE(TextRasterizer::render(font, 48, c.text, c.box, TextHAlignment::CENTER,
                                           TextVAlignment::CENTER, style, &b));
        EXPECT_TRUE(b.fits);
        EXPECT_EQ(b.fontSize < 48, c.shrinks) << b.fontSize;
        EXPECT_LE(b.textWidth, c.box.width);
        EXPECT_LE(b.textHeight, c.box.height);
        std::string joined;
        // Lines are rejoined with one space, so a word split across two lines comes back as two
        // pieces and no longer matches the source text.
        for (const std::string& l : b.lines)
            joined += (joined.empty() ? "" : " ") + l;
        EXPECT_EQ(words(joined), words(c.text)) << "a word was broken or lost";
        // The ink stays clear of the box's edges: nothing is clipped.
        for (int x = 0; x < b.width; ++x) {
            // Pixels are four bytes with alpha last, and rows are packed at b.width pixels. This
            // reads the top row, the next check the bottom one.
            EXPECT_EQ(b.rgba[size_t(x) * 4 + 3], 0);
            EXPECT_EQ(b.rgba[(size_t(b.height - 1) * size_t(b.width) + size_t(x)) * 4 + 3], 0);
        }

        // Without shrinking the same text overflows (but the first case).
        TextStyle plain = style;
        // The copy keeps the outline width, so shrinkToFit is the only difference between the two
        // renders.
        plain.shrinkToFit = false;
        TextBitmap clipped;
        ASSERT_TRUE(TextRasterizer::render(font, 48, c.text, c.box, TextHAlignment::CENTER,
                                           TextVAlignment::CENTER, plain, &clipped));
        EXPECT_EQ(clipped.fits, !c.shrinks);
    }
}

TEST(TextFit, TheOutlineLiesUnderTheFillInItsOwnColour) {
    const std::string font = testFontPath();
    ASSERT_FALSE(font.empty());
    TextStyle style;
    style.outlineWidth = 10;
    style.fill = Color3B(255, 255, 255);
    style.outline = Color3B(120, 40, 80);
    TextBitmap b;
    ASSERT_TRUE(TextRasterizer::render(font, 120, "I", Size::ZERO, TextHAlignment::LEFT,
                                       TextVAlignment::TOP, style, &b));
    // Along the middle row: transparent, outline, fill, outline, transparent.
    const int y = b.height / 2;
    // Holds one letter per run of equal pixels, so the expected pattern does not depend on how
    // wide the stroke or outline is.
    std::string seen;
    for (int x = 0; x < b.width; ++x) {
        const unsigned char* p = &b.rgba[(size_t(y) * size_t(b.width) + size_t(x)) * 4];
        // Only fully opaque pixels of the exact colour count as F or O. Blended edge pixels become
        // '~'.
        char k = p[3] < 8 ? '.' : (p[3] == 255 && p[0] == 255 && p[2] == 255) ? 'F'
                 : (p[3] == 255 && p[0] == 120 && p[1] == 40 && p[2] == 80)  ? 'O'
                                                                           : '~';
        if (seen.empty() || seen.back() != k) seen += k;
    }
    std::string solid;
    // Dropping the blends turns ".~O~F~O~." into ".OFO.". Runs are not merged again, so a fill
    // broken by a blend would give "FF" and fail.
    for (char k : seen)
        if (k != '~') solid += k;
    EXPECT_EQ(solid, ".OFO.") << seen;
    // The picture grew by half the outline on each side.
    TextBitmap bare;
    ASSERT_TRUE(TextRasterizer::render(font, 120, "I", Size::ZERO, TextHAlignment::LEFT,
                                       TextVAlignment::TOP, &bare));
    // An outline of 10 adds 5 on the left and 5 on the right, hence 10 in total; the height grows
    // likewise.
    EXPECT_EQ(b.width, bare.width + 10);
    EXPECT_EQ(b.height, bare.height + 10);
}

TEST(TextFit, AShrunkLabelSaysSoInTheDump) {
    const std::string font = testFontPath();
    ASSERT_FALSE(font.empty());
    FileUtils::getInstance()->reset();
    Label* label = Label::createWithTTF("Willst du dieses Bild bei deinen Lieblingsbildern "
                                        "speichern?",
                                        font, 36, Size(300, 80), TextHAlignment::CENTER,
                                        TextVAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    label->setOverflow(Label::Overflow::SHRINK);
    label->setLanguage("de");
    NodeDescription d;
    // No frame is stepped after the setters, so the description itself must already reflect the
    // shrunk layout.
    label->describe(d);
    EXPECT_EQ(d.get("language").asString(), "de");
    EXPECT_LT(d.get("fontSize").asDouble(), 36);
    EXPECT_TRUE(d.get("fits").asBool());
    EXPECT_GE(d.get("lines").asValueVector().size(), 2u);
    EXPECT_LE(d.get("textWidth").asDouble(), 300);
    EXPECT_LE(d.get("textHeight").asDouble(), 80);
    // The label keeps the full box width, while textWidth above measures the text within it.
    EXPECT_EQ(d.get("width").asDouble(), 300);
}
