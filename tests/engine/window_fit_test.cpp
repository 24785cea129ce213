/*
 * Checks the window geometry with tables of plain numbers, without opening a window: the size of a
 * new window, the frame's place in a drawable, the way back from a drawable point to the frame,
 * and the frame chosen for a screen. The rectangle from letterbox is what the two point mappings
 * take as input. The loops use EXPECT, so a failing row does not hide the ones after it.
 */
#include <gtest/gtest.h>

#include "lace/platform/WindowFit.h"

using namespace lace;

TEST(WindowFit, NewWindowIsTheLargestOfItsShapeThatFitsWithItsTitleBar) {
    const Size nineBySixteen(9, 16), largest(1080, 1920);
    // Sizes are whole steps of the shape in its smallest terms where that is possible. A usable
    // width of 300 less 4 and 4 leaves 292, which holds 32 steps of 9, hence 288 x 512. 1081 and
    // 1921 share no factor, so that row scales instead: 700 * 1081 / 1921 = 393.9, rounded down to
    // 393.
    struct Case {
        const char* what;
        Size usable;
        WindowDecorations decorations;
        Size shape, largest;
        Size want;
    } cases[] = {
        // 736 - 24 - 4 = 708 high: 44 steps of 9 x 16.
        {"laptop 1366x768, panel 32",
         {1366, 736},
         {24, 4, 4, 4},
         nineBySixteen,
         largest,
         {396, 704}},
        {"1920x1080, panel 40", {1920, 1040}, {30, 2, 2, 2}, nineBySixteen, largest, {567, 1008}},
        {"no window manager", {1366, 768}, {}, nineBySixteen, largest, {432, 768}},
        {"a tall display caps at 1080x1920",
         {2160, 3840},
         {30, 2, 2, 2},
         nineBySixteen,
         largest,
         {1080, 1920}},
        {"a narrow display: the width decides",
         {300, 1000},
         {24, 4, 4, 4},
         nineBySixteen,
         largest,
         {288, 512}},
        // --frame 768x1024 on a 1280x1024 screen: 3:4, 242 steps in 969 rows.
        {"a 3:4 frame on a 1024-high screen",
         {1280, 994},
         {24, 1, 1, 1},
         {768, 1024},
         {768, 1024},
         {726, 968}},
        {"a frame that fits is shown 1:1",
         {1920, 1040},
         {24, 1, 1, 1},
         {270, 480},
         {270, 480},
         {270, 480}},
        {"a shape without small terms scales",
         {1000, 700},
         {0, 0, 0, 0},
         {1081, 1921},
         {1081, 1921},
         {393, 700}},
        {"nothing usable", {0, 0}, {24, 4, 4, 4}, nineBySixteen, largest, {1, 1}},
    };
    for (const auto& c : cases) {
        Size got = fitWindow(c.usable, c.decorations, c.shape, c.largest);
        EXPECT_EQ(got.width, c.want.width) << c.what;
        EXPECT_EQ(got.height, c.want.height) << c.what;
        // With nothing usable the result is still 1 x 1, which cannot fit in zero pixels, so the
        // bounds below do not apply.
        if (c.usable.width <= 0) continue;
        EXPECT_LE(got.width + c.decorations.left + c.decorations.right, c.usable.width) << c.what;
        EXPECT_LE(got.height + c.decorations.top + c.decorations.bottom, c.usable.height) << c.what;
    }
}

TEST(WindowFit, LetterboxCentresTheFrameAndFillsOneSide) {
    const Size frame(396, 704);
    // The tighter side is filled and the other is centred in whole pixels. For 700 x 420 the width
    // is 420 * 396 / 704 = 236.25, cut to 236, and each bar is (700 - 236) / 2 = 232. In the
    // square, 219 pixels are left over, so the left bar gets 109 and the right one 110.
    struct Case {
        const char* what;
        Size drawable;
        Rect want;
    } cases[] = {
        {"the frame's own size", {396, 704}, {0, 0, 396, 704}},
        {"wider: bars left and right", {700, 420}, {232, 0, 236, 420}},
        {"taller: bars above and below", {360, 700}, {0, 30, 360, 640}},
        {"square", {500, 500}, {109, 0, 281, 500}},
        {"fullscreen 1366x768", {1366, 768}, {467, 0, 432, 768}},
        {"larger than the frame", {792, 1408}, {0, 0, 792, 1408}},
    };
    for (const auto& c : cases) {
        Rect got = letterbox(c.drawable, frame);
        EXPECT_EQ(got.origin.x, c.want.origin.x) << c.what;
        EXPECT_EQ(got.origin.y, c.want.origin.y) << c.what;
        EXPECT_EQ(got.size.width, c.want.size.width) << c.what;
        EXPECT_EQ(got.size.height, c.want.size.height) << c.what;
    }
}

TEST(WindowFit, PointsOnABarReachNothingAndClampedOnesStayOnTheFrame) {
    const Size frame(396, 704);
    const Rect box = letterbox(Size(700, 420), frame);  // 232, 0, 236 x 420
    struct Case {
        // A point has the box's origin taken off and is then scaled up to the frame: x 350 gives
        // (350 - 232) * 396 / 236 = 198. The far edge, 232 + 236 = 468, still counts as on the
        // frame.
        Vec2 at;
        bool onFrame;
        Vec2 frameAt;  // the clamped mapping, on the frame or not
    } cases[] = {
        {{232, 0}, true, {0, 0}},
        {{350, 210}, true, {198, 352}},
        {{467.9f, 419.9f}, true, {395.832f, 703.832f}},
        {{231.9f, 210}, false, {0, 352}},  // the left bar
        {{468, 210}, true, {396, 352}},    // the frame's right edge
        {{468.5f, 210}, false, {396, 352}},
        {{10, 500}, false, {0, 704}},
    };
    for (const auto& c : cases) {
        // Starts off the frame, so a mapping that returns true without writing its result fails
        // the checks below.
        Vec2 got(-1, -1);
        EXPECT_EQ(drawableToFrame(box, frame, c.at, &got), c.onFrame) << c.at.x << "," << c.at.y;
        Vec2 clamped = drawableToFrameClamped(box, frame, c.at);
        EXPECT_NEAR(clamped.x, c.frameAt.x, 0.01) << c.at.x;
        EXPECT_NEAR(clamped.y, c.frameAt.y, 0.01) << c.at.y;
        if (c.onFrame) {
            EXPECT_NEAR(got.x, c.frameAt.x, 0.01);
            EXPECT_NEAR(got.y, c.frameAt.y, 0.01);
        }
    }
}

TEST(WindowFit, AScreenOfAnotherShapeDrawsTheNearestSupportedFrame) {
    // Bounds on width divided by height: 0.75 at the widest, 0.45 at the tallest.
    const FrameShapes portrait{3.0f / 4.0f, 9.0f / 20.0f};
    struct Case {
        const char* what;
        Size screen;
        FrameShapes shapes;
        Size want;
    } cases[] = {
        {"9:16 is supported", {1080, 1920}, portrait, {1080, 1920}},
        {"3:4 is the widest", {1536, 2048}, portrait, {1536, 2048}},
        {"9:20 is the tallest", {1080, 2400}, portrait, {1080, 2400}},
        {"a landscape screen: 3:4 as high as it", {1920, 1080}, portrait, {810, 1080}},
        {"a square: 3:4", {1024, 1024}, portrait, {768, 1024}},
        {"taller than 9:20: 9:20 as wide as it", {1080, 2600}, portrait, {1080, 2400}},
        // 1001 x 0.75 = 750.75: the free side rounds down, so the shape stays 3:4 or taller.
        {"an odd height rounds down", {1000, 1001}, portrait, {750, 1001}},
        {"no bounds: every shape", {1920, 1080}, {}, {1920, 1080}},
    };
    for (const auto& c : cases) {
        // A screen that is too wide keeps its height: 1080 * 0.75 = 810. One that is too tall
        // keeps its width: 1080 / 0.45 = 2400.
        const Size got = nearestFrame(c.screen, c.shapes);
        EXPECT_EQ(got.width, c.want.width) << c.what;
        EXPECT_EQ(got.height, c.want.height) << c.what;
        // A widest of zero means no bound, so a huge ratio stands in for it. The comparison has no
        // tolerance, which is why rounding down matters: 750 / 1001 is under 0.75, but 751 / 1001
        // is over it.
        EXPECT_LE(got.width / got.height, c.shapes.widest > 0 ? c.shapes.widest : 1e9f) << c.what;
        EXPECT_GE(got.width / got.height, c.shapes.tallest) << c.what;
    }
}
