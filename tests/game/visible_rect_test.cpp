// Screen adaptation on the three frame shapes that matter: taller than 3:4, exactly
// 3:4, and wider than 3:4.
#include <gtest/gtest.h>

#include "framework/VisibleRect.h"
#include "lace/lace.h"

using lace::Size;
using lace::Vec2;

namespace {

// In design units. Wide enough for expectations rounded to three or four decimals, such as
// 1365.333 and 170.6667, and far below a visible shift.
constexpr float kEps = 0.01f;
// The 3:4 canvas on which the positions are given.
const Size kDesign(768, 1024);

// Only the view's fit is needed, not a GL context.
class FitOnlyView : public lace::GLView {
public:
    // The overrides are stubs that open nothing. The test uses only the frame size, the design
    // resolution and the visible area computed from them.
    void present() override {}
    void end() override {}
    bool isOpen() const override { return false; }

protected:
    bool makeContextCurrent() override { return false; }
};

// In the order in which getRealPoint and setPosition take them; the tables below fill them by
// position.
struct Flags {
    bool top, bottom, left, right;
};

// One canvas point with its edge flags. Two results are kept because the functions differ when
// opposite edges are both flagged.
struct PointCase {
    Vec2 canvas;
    Flags flags;
    Vec2 realPoint;    // getRealPoint
    Vec2 setPosition;  // setPosition (top before bottom, left before right)
};

// One frame with what it should produce. designOffset is where the canvas corner lies in the real
// design area, visibleOrigin is where the visible part of that area begins, and topLeft is the
// difference: the strip visible beside or below the canvas. On the tall frame that is (128,
// 170.667) - (128, 0) = (0, 170.667).
struct FrameCase {
    const char* name;
    Size frame;
    // The larger of the two frame-to-design ratios over the smaller. For 1080 x 1920 they are
    // 1.40625 and 1.875, which gives 4/3.
    float scale;
    Size realSize;
    Vec2 topLeft;
    Vec2 designOffset;
    Vec2 visibleOrigin;
    Size visibleSize;
    std::vector<PointCase> points;
};

// The canvas's vertical offset whenever the scale is 4/3. Its horizontal counterpart is 768 x (4/3
// - 1) / 2 = 128.
const float k3 = 170.6667f;  // 1024 x (4/3 - 1) / 2

// A point is first moved by the design offset, then by the strip towards each flagged edge. On the
// tall frame, (65, 959) pinned to the top gives y = 959 + 170.667 + 170.667 = 1300.333, and (703,
// 65) pinned to the bottom gives y = 65 + 170.667 - 170.667 = 65. On the wide frame, x = 703
// pinned to the right gives 703 + 128 + 128 = 959.
std::vector<FrameCase> frameCases() {
    return {
        {"tall 1080x1920",
         Size(1080, 1920),
         4.0f / 3,
         Size(1024, 1365.333f),
         Vec2(0, k3),
         Vec2(128, k3),
         Vec2(128, 0),
         Size(768, 1365.333f),
         {
             {Vec2(384, 512),
              {false, false, false, false},
              Vec2(512, 682.667f),
              Vec2(512, 682.667f)},
             {Vec2(703, 65), {false, true, false, false}, Vec2(831, 65), Vec2(831, 65)},
             {Vec2(65, 959),
              {true, false, false, false},
              Vec2(193, 1300.333f),
              Vec2(193, 1300.333f)},
             // Both flags: getRealPoint applies both (they cancel), setPosition only top.
             {Vec2(10, 20), {true, true, false, false}, Vec2(138, 190.667f), Vec2(138, 361.333f)},
             // Tall screens have no side strips: left and right change nothing.
             {Vec2(0, 0), {false, false, true, false}, Vec2(128, k3), Vec2(128, k3)},
             {Vec2(768, 1024),
              {true, false, false, true},
              Vec2(896, 1365.333f),
              Vec2(896, 1365.333f)},
         }},
        {"exact 1536x2048",
         Size(1536, 2048),
         1.0f,
         Size(768, 1024),
         Vec2(0, 0),
         Vec2(0, 0),
         Vec2(0, 0),
         Size(768, 1024),
         {
             {Vec2(384, 512), {false, false, false, false}, Vec2(384, 512), Vec2(384, 512)},
             {Vec2(703, 65), {false, true, false, true}, Vec2(703, 65), Vec2(703, 65)},
             {Vec2(65, 959), {true, false, true, false}, Vec2(65, 959), Vec2(65, 959)},
             {Vec2(10, 20), {true, true, true, true}, Vec2(10, 20), Vec2(10, 20)},
         }},
        {"wide 1024x1024",
         Size(1024, 1024),
         4.0f / 3,
         Size(1024, 1365.333f),
         Vec2(128, 0),
         Vec2(128, k3),
         Vec2(0, k3),
         Size(1024, 1024),
         {
             {Vec2(384, 512),
              {false, false, false, false},
              Vec2(512, 682.667f),
              Vec2(512, 682.667f)},
             {Vec2(65, 100), {false, false, true, false}, Vec2(65, 270.667f), Vec2(65, 270.667f)},
             {Vec2(703, 100),
              {false, false, false, true},
              Vec2(959, 270.667f),
              Vec2(959, 270.667f)},
             // Left wins over right.
             {Vec2(100, 100), {false, false, true, true}, Vec2(100, 270.667f), Vec2(100, 270.667f)},
             // Wide screens have no strips above and below.
             {Vec2(65, 959),
              {true, false, false, false},
              Vec2(193, 1129.667f),
              Vec2(193, 1129.667f)},
             {Vec2(65, 65), {false, true, false, false}, Vec2(193, 235.667f), Vec2(193, 235.667f)},
         }},
    };
}

// Compares the coordinates separately and does not stop the test, so a wrong point is reported
// along with the cases after it.
void expectNear(const Vec2& actual, const Vec2& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

}  // namespace

// Checks the static values first, then compares them with what a real view shows, and last places
// a node with each point of the row. The retain offsets must be zero throughout, as the final
// comparison in the loop depends on it.
TEST(VisibleRect, FrameShapes) {
    for (const FrameCase& c : frameCases()) {
        SCOPED_TRACE(c.name);
        // Sets the static state that the getters below read, so it has to come first for each
        // frame.
        VisibleRect::setupVisibleRect(c.frame, kDesign);
        EXPECT_EQ(VisibleRect::getFrameSize(), c.frame);
        EXPECT_EQ(VisibleRect::getDesignSize(), kDesign);
        // A ratio near 1 needs a tighter tolerance than a distance in design units.
        EXPECT_NEAR(VisibleRect::getRealDesignScale(), c.scale, 1e-5);
        EXPECT_NEAR(VisibleRect::getRealDesignSize().width, c.realSize.width, kEps);
        EXPECT_NEAR(VisibleRect::getRealDesignSize().height, c.realSize.height, kEps);
        expectNear(VisibleRect::getTopLeftOffset(), c.topLeft, "top-left offset");
        expectNear(VisibleRect::getDesignOffset(), c.designOffset, "design offset");
        // The canvas corner, not the visible corner.
        expectNear(VisibleRect::getPointOfSceneLeftBottom(), c.designOffset, "left bottom");
        expectNear(VisibleRect::getPointOfSceneRightUp(), c.designOffset + Vec2(768, 1024),
                   "right up");
        // In canvas coordinates, without the design offset, so it is the same for each frame. The
        // scene centre checked further down includes the offset.
        expectNear(VisibleRect::getDesignCeneter(), Vec2(384, 512), "design centre");

        // What the view shows with the real design size under the no-border policy.
        lace::RefPtr<FitOnlyView> view = lace::adopt(new FitOnlyView());
        view->setFrameSize(c.frame.width, c.frame.height);
        const Size& real = VisibleRect::getRealDesignSize();
        // No-border takes the larger scale and crops the other axis. For the tall frame, 1080 /
        // 1024 = 1.055 and 1920 / 1365.333 = 1.406, so 1080 / 1.406 = 768 units of width stay
        // visible, starting at (1024 - 768) / 2 = 128.
        view->setDesignResolutionSize(real.width, real.height, lace::ResolutionPolicy::NO_BORDER);
        expectNear(view->getVisibleOrigin(), c.visibleOrigin, "visible origin");
        EXPECT_NEAR(view->getVisibleSize().width, c.visibleSize.width, kEps);
        EXPECT_NEAR(view->getVisibleSize().height, c.visibleSize.height, kEps);
        // The centre of the scene is the centre of the visible area.
        Vec2 visibleCentre = view->getVisibleOrigin() + Vec2(view->getVisibleSize().width / 2,
                                                             view->getVisibleSize().height / 2);
        // On the tall frame this is (128 + 384, 682.667), on the wide one (512, 170.667 + 512):
        // both (512, 682.667).
        expectNear(VisibleRect::getCenterOfScene(), visibleCentre, "scene centre");

        lace::RefPtr<lace::Node> node(lace::Node::create());
        lace::AutoreleasePool::getInstance().clear();  // the RefPtr is the only owner
        for (const PointCase& p : c.points) {
            // Names the point and its flags in a failure message, since one frame runs through
            // several points.
            std::string what = "canvas (" + std::to_string(p.canvas.x) + ", " +
                               std::to_string(p.canvas.y) + ") flags " +
                               std::to_string(p.flags.top) + std::to_string(p.flags.bottom) +
                               std::to_string(p.flags.left) + std::to_string(p.flags.right);
            expectNear(VisibleRect::getRealPoint(p.canvas.x, p.canvas.y, p.flags.top,
                                                   p.flags.bottom, p.flags.left, p.flags.right),
                       p.realPoint, "getRealPoint " + what);
            // The same node serves for each point; a setter replaces the position outright, so
            // nothing carries over from the point before.
            VisibleRect::setPosition(node.get(), p.canvas.x, p.canvas.y, p.flags.top,
                                       p.flags.bottom, p.flags.left, p.flags.right);
            expectNear(node->getPosition(), p.setPosition, "setPosition " + what);
            // With no retain offsets the retain variant is getRealPoint without side flags.
            VisibleRect::setPositionWithRetainOffset(node.get(), p.canvas.x, p.canvas.y,
                                                       p.flags.top, p.flags.bottom);
            expectNear(
                node->getPosition(),
                VisibleRect::getRealPoint(p.canvas.x, p.canvas.y, p.flags.top, p.flags.bottom),
                "retain " + what);
        }
    }
}

TEST(VisibleRect, RealRectShiftsOnlyTheOrigin) {
    VisibleRect::setupVisibleRect(Size(1080, 1920), kDesign);
    lace::Rect r = VisibleRect::getRealRect(10, 20, 300, 400);
    // The origin moves like an unpinned point: 10 + 128 and 20 + 170.667. The size is in design
    // units already and stays as given.
    EXPECT_NEAR(r.origin.x, 138, kEps);
    EXPECT_NEAR(r.origin.y, 190.667f, kEps);
    EXPECT_EQ(r.size, Size(300, 400));
}

// The offsets push points pinned to the top down and points pinned to the bottom up. getRealPoint
// and the retain variant apply them, while setPosition does not.
TEST(VisibleRect, RetainOffsetsAreDesignUnitsAndOnlyMoveRealPoints) {
    // The frame has to be set before the offsets, because turning frame pixels into design units
    // depends on it.
    VisibleRect::setupVisibleRect(Size(1080, 1920), kDesign);
    int posted = 0;
    int observer = 0;
    // The address of the local variable serves only as the observer's identity. Just notifications
    // without an object are counted.
    lace::NotificationCenter::getInstance()->addObserver(
        &observer, [&](lace::Ref* object) { posted += object == nullptr; }, "NotifyRetainOffset");
    // 100 frame pixels at 1365.33 / 1920 design units per pixel: 71.1, truncated to 71.
    VisibleRect::initRetainOffset(0, 100, 0, 50);
    EXPECT_EQ(VisibleRect::getRetainOffsetTop(), 71);
    EXPECT_EQ(posted, 1);
    // The callback refers to local variables, so it must be gone before the test returns.
    lace::NotificationCenter::getInstance()->removeAllObservers(&observer);
    expectNear(VisibleRect::getRealPoint(65, 959, true), Vec2(193, 1300.333f - 71), "top");
    // 50 pixels x 0.7111 = 35.6, cut to 35, so the point pinned to the bottom rises from 65 to
    // 100.
    expectNear(VisibleRect::getRealPoint(65, 65, false, true), Vec2(193, 65 + 35), "bottom");
    lace::RefPtr<lace::Node> node(lace::Node::create());
    lace::AutoreleasePool::getInstance().clear();  // the RefPtr is the only owner
    // Placed first without the offsets and then with them, so the 71 units between the two
    // positions come from the retain variant alone.
    VisibleRect::setPosition(node.get(), 65, 959, true);
    expectNear(node->getPosition(), Vec2(193, 1300.333f), "setPosition ignores them");
    VisibleRect::setPositionWithRetainOffset(node.get(), 65, 959, true, false);
    expectNear(node->getPosition(), Vec2(193, 1300.333f - 71), "retain variant uses them");
    // The offsets are static and would shift the points of any test that runs later in the same
    // process, such as FrameShapes when the order is shuffled.
    VisibleRect::initRetainOffset(0, 0, 0, 0);
}
