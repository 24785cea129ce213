/*
 * Checks text labels both by the figures they report and by the pixels they leave. The layout test
 * draws a scene through the harness, takes a screenshot and has scan() reduce it to ink bounds, a
 * count of text lines and a colour flag. The other tests need no frame: one changes the string and
 * reads size and description back, the other asks for a font that does not exist.
 */
#include <gtest/gtest.h>

#include "TestFont.h"
#include "io_test_util.h"
#include "lace/lace.h"
#include "lace/scene/Label.h"
#include "support/Harness.h"

using namespace lace;
using lace::test::Harness;

namespace {

const char* kMessage = "Are you sure you want to start a new wedding? All your work will be lost.";

// Design size and frame size are equal, so label coordinates can be compared directly with pixel
// columns and rows.
Harness::Config wideFrame() {
    Harness::Config c;
    c.width = 600;
    c.height = 300;
    c.design = Size(600, 300);
    return c;
}

// Where the frame has ink, and how many runs of inked rows (lines of text) it has.
struct Scan {
    // The bounds start inside out, so the first inked pixel replaces them all; maxX still at -1
    // means a blank frame.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    int runs = 0;
    bool onlyRed = true;
};

Scan scan(Image* image) {
    Scan s;
    bool inRun = false;
    for (int y = 0; y < image->getHeight(); ++y) {
        bool rowInk = false;
        for (int x = 0; x < image->getWidth(); ++x) {
            const unsigned char* p = image->getData() + (y * image->getWidth() + x) * 4;
            // Ink is whatever is not pure black, with alpha ignored, so this works only for text
            // on a black background.
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
            rowInk = true;
            s.minX = std::min(s.minX, x);
            s.maxX = std::max(s.maxX, x);
            s.minY = std::min(s.minY, y);
            s.maxY = std::max(s.maxY, y);
            if (p[1] != 0 || p[2] != 0) s.onlyRed = false;
        }
        // A line begins where an inked row follows a blank one: ink in rows 5-9 and 14-18 gives 2.
        // Lines whose ink touches would count as one.
        if (rowInk && !inRun) ++s.runs;
        inRun = rowInk;
    }
    return s;
}

}  // namespace

TEST(Label, WrappedLinesStayInsideTheBoxCentredBothWays) {
    Harness h(wideFrame());
    ASSERT_TRUE(h.isReady());
    Label* label = Label::createWithTTF(kMessage, testFontPath(), 36, Size(540, 220),
                                        TextHAlignment::CENTER, TextVAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(540, 220));
    EXPECT_GE(label->getStringNumLines(), 2);
    label->setPosition(300, 150);  // anchored at its middle: the box is (30, 40) to (570, 260)
    label->setTextColor(Color4B(255, 0, 0, 255));
    Scene* scene = Scene::create();
    scene->addChild(label);
    h.runScene(scene);
    h.step();
    RefPtr<Image> shot = h.screenshot();
    ASSERT_NE(shot.get(), nullptr);
    Scan s = scan(shot.get());
    ASSERT_GE(s.maxX, 0) << "nothing drawn";
    // Rows count from the top: the box spans rows 300 - 260 = 40 to 300 - 40 = 260.
    EXPECT_GE(s.minX, 30);
    EXPECT_LT(s.maxX, 570);
    EXPECT_GE(s.minY, 40);
    EXPECT_LT(s.maxY, 260);
    EXPECT_EQ(s.runs, label->getStringNumLines());
    EXPECT_NEAR((s.minX + s.maxX) / 2.0, 300, 6);
    EXPECT_NEAR((s.minY + s.maxY) / 2.0, 150, 12);
    // Smoothed glyph edges over black are darker reds, with green and blue still 0, so they pass
    // too.
    EXPECT_TRUE(s.onlyRed);
}

TEST(Label, TextChangesRelayoutAndDescribeSaysIt) {
    Label* label = Label::createWithTTF("Hi", testFontPath(), 24);
    ASSERT_NE(label, nullptr);
    Size small = label->getContentSize();
    EXPECT_GT(small.width, 0);
    label->setString("Hello there, a longer text");
    EXPECT_GT(label->getContentSize().width, small.width);
    EXPECT_FLOAT_EQ(label->getContentSize().height, small.height);
    NodeDescription d;
    label->describe(d);
    EXPECT_EQ(d.get("text").asString(), "Hello there, a longer text");
    EXPECT_EQ(label->getClassName(), "Label");
    // No harness is running frames here, so the pool is emptied by hand, last, because label may
    // not be used afterwards.
    AutoreleasePool::getInstance().clear();
}

TEST(Label, MissingFontGivesNullAndALogLine) {
    iotest::LogRecorder logs;
    EXPECT_EQ(Label::createWithTTF("x", "no-such-font.ttf", 36), nullptr);
    EXPECT_TRUE(logs.has("no-such-font.ttf"));
}
