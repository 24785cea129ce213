#include <gtest/gtest.h>

#include <cmath>

#include "lace/lace.h"
#include "lace/scene/ScrollView.h"
#include "lace/scene/ScrollViewDelegate.h"
#include "support/Harness.h"

using namespace lace;

namespace {

constexpr float kDt = 1.0f / 60.0f;
using Code = EventTouch::EventCode;

class Recorder : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView* v) override { offsets.push_back(v->getContentOffset()); }
    std::vector<Vec2> offsets;
};

// A horizontal strip: a 300 x 200 view at (100, 100) over 1000 x 200 of content.
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = Director::getInstance();
        director->reset();
        scene = Scene::create();
        director->runWithScene(scene);
        view = ScrollView::create(Size(300, 200));
        view->setPosition(100, 100);
        view->setDirection(ScrollView::Direction::HORIZONTAL);
        view->setContentSize(Size(1000, 200));
        view->setDelegate(&recorder);
        scene->addChild(view);
        frame();
    }
    void TearDown() override { director->reset(); }

    void frame() { director->stepFrame(kDt, false); }
    void touch(Code code, const Vec2& p) {
        director->getEventDispatcher()->dispatchTouch(code, 1, p);
        frame();
    }
    // Down at from, then one move a frame by step, n times (no up).
    Vec2 drag(Vec2 from, Vec2 step, int n) {
        touch(Code::BEGAN, from);
        for (int i = 0; i < n; ++i) {
            from += step;
            touch(Code::MOVED, from);
        }
        return from;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }

    Director* director = nullptr;
    Scene* scene = nullptr;
    ScrollView* view = nullptr;
    Recorder recorder;
};

}  // namespace

TEST_F(ScrollViewTest, DragMovesTheContentWithTheFingerOnceItPassesTheThreshold) {
    // Moves of 3 units: the first two stay within 7 units of the down point.
    Vec2 at = drag(Vec2(350, 200), Vec2(-3, 1), 2);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_TRUE(recorder.offsets.empty());
    // The third is 9.5 units away: the content takes up the whole way from the down point.
    for (int i = 0; i < 20; ++i) {
        at += Vec2(-3, 1);
        touch(Code::MOVED, at);
    }
    EXPECT_FLOAT_EQ(view->getContentOffset().x, -66);  // 22 moves of 3
    EXPECT_EQ(view->getContentOffset().y, 0);          // horizontal only
    // The delegate saw each change, in order.
    ASSERT_EQ(recorder.offsets.size(), 20u);
    EXPECT_FLOAT_EQ(recorder.offsets.front().x, -9);
    for (size_t i = 1; i < recorder.offsets.size(); ++i)
        EXPECT_FLOAT_EQ(recorder.offsets[i].x - recorder.offsets[i - 1].x, -3);
    // The finger rests a frame before it lifts: no fling.
    frame();
    touch(Code::ENDED, at);
    frames(30);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, -66);
    EXPECT_EQ(recorder.offsets.size(), 20u);
}

TEST_F(ScrollViewTest, FlingDeceleratesByTheFactorUntilUnderOneUnitAFrame) {
    Vec2 at = drag(Vec2(380, 200), Vec2(-12, 0), 10);
    touch(Code::ENDED, at);  // lifted right after the last move: speed 12 a frame
    frames(120);
    // The same steps by hand: move by v, v *= 0.95, until |v| < 1.
    float offset = -120, v = -12;
    std::vector<float> expected;
    while (true) {
        offset += v;
        v *= 0.95f;
        expected.push_back(offset);
        if (std::fabs(v) < 1) break;
    }
    EXPECT_NEAR(view->getContentOffset().x, offset, 1e-3);
    EXPECT_NEAR(offset, -120 - 12 * (1 - std::pow(0.95f, float(expected.size()))) / 0.05f, 0.05);
    EXPECT_FALSE(view->isDecelerating());
    // Every step reached the delegate: 10 drag moves, then each deceleration frame.
    ASSERT_EQ(recorder.offsets.size(), 10 + expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(recorder.offsets[10 + i].x, expected[i], 1e-3) << i;
}

TEST_F(ScrollViewTest, PastAnEdgeBouncesBackToTheNearestEdgeInATickOverAFifthOfASecond) {
    struct Case {
        const char* what;
        Vec2 start;  // content offset before the drag
        Vec2 step;
        float edge;
        int flingFrames;  // deceleration frames before the edge is passed
        float furthest;
    };
    const Case cases[] = {
        {"dragged past the left end", Vec2(0, 0), Vec2(15, 0), 0, 0, 90},
        {"flung past the right end", Vec2(-600, 0), Vec2(-15, 0), -700, 1, -705},
    };
    for (const Case& k : cases) {
        SetUp();
        view->setContentOffset(k.start);
        recorder.offsets.clear();
        Vec2 at = drag(Vec2(250, 200), k.step, 6);
        touch(Code::ENDED, at);
        // Deceleration (if any) stops past the edge, then 0.2 s = 12 frames of bounce (the
        // release's own frame is the first of them when there is no fling).
        frames(k.flingFrames + 10);
        EXPECT_TRUE(view->isAnimating()) << k.what;
        frame();
        EXPECT_FLOAT_EQ(view->getContentOffset().x, k.edge) << k.what;
        EXPECT_FALSE(view->isAnimating()) << k.what;
        // It went out past the edge and came back without overshooting the other way.
        float furthest = k.edge;
        for (const Vec2& o : recorder.offsets)
            furthest = k.step.x > 0 ? std::max(furthest, o.x) : std::min(furthest, o.x);
        EXPECT_FLOAT_EQ(furthest, k.furthest) << k.what;
        size_t peak = 0;
        for (size_t i = 0; i < recorder.offsets.size(); ++i)
            if (recorder.offsets[i].x == furthest) peak = i;
        for (size_t i = peak + 1; i < recorder.offsets.size(); ++i) {
            float d = recorder.offsets[i].x - recorder.offsets[i - 1].x;
            EXPECT_TRUE(k.step.x > 0 ? d < 0 : d > 0) << k.what << " step " << i;
        }
        EXPECT_EQ(recorder.offsets.back().x, k.edge) << k.what;
        TearDown();
    }
}

TEST_F(ScrollViewTest, TapWithoutMovementNeverScrolls) {
    view->setContentOffset(Vec2(-100, 0));
    recorder.offsets.clear();
    // Down, a wobble inside the threshold over several frames, up.
    touch(Code::BEGAN, Vec2(200, 200));
    for (Vec2 p : {Vec2(203, 201), Vec2(206, 202), Vec2(201, 197), Vec2(206.9f, 200)})
        touch(Code::MOVED, p);
    touch(Code::ENDED, Vec2(206.9f, 200));
    frames(30);
    EXPECT_EQ(view->getContentOffset(), Vec2(-100, 0));
    EXPECT_TRUE(recorder.offsets.empty());
}

TEST_F(ScrollViewTest, TakesTouchesWithoutSwallowingThem) {
    // An item inside the container (in front of the view) and a fixed-priority listener
    // after every scene-graph listener: both hear the touch that the view also takes.
    Node* item = Node::create();
    item->setContentSize(Size(100, 100));
    view->getContainer()->addChild(item);
    int itemBegan = 0, itemMoved = 0, laterBegan = 0;
    auto* itemListener = EventListenerTouchOneByOne::create();
    itemListener->onTouchBegan = [&](Touch*, Event*) { return ++itemBegan > 0; };
    itemListener->onTouchMoved = [&](Touch*, Event*) { ++itemMoved; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(itemListener, item);
    auto* later = EventListenerTouchOneByOne::create();
    later->onTouchBegan = [&](Touch*, Event*) { return ++laterBegan > 0; };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(later, 5);

    Vec2 at = drag(Vec2(150, 150), Vec2(-5, 0), 4);
    EXPECT_EQ(itemBegan, 1);
    EXPECT_EQ(laterBegan, 1);
    EXPECT_EQ(itemMoved, 4);
    EXPECT_TRUE(view->isDragging());
    EXPECT_FLOAT_EQ(view->getContentOffset().x, -20);
    touch(Code::ENDED, at);

    // A touch outside the view is not the view's.
    touch(Code::BEGAN, Vec2(50, 150));
    EXPECT_FALSE(view->isDragging());
    touch(Code::ENDED, Vec2(50, 150));
}

TEST_F(ScrollViewTest, ScrollingSwitchedOffAndAnEmptyViewNeverMove) {
    struct Case {
        const char* what;
        void (*apply)(ScrollView*);
    };
    const Case cases[] = {
        {"touch off", [](ScrollView* v) { v->setTouchEnabled(false); }},
        {"scroll off", [](ScrollView* v) { v->setScrollEnabled(false); }},
        {"view 0 x 0", [](ScrollView* v) { v->setViewSize(Size(0, 0)); }},
        {"hidden", [](ScrollView* v) { v->setVisible(false); }},
    };
    for (const Case& k : cases) {
        SetUp();
        k.apply(view);
        // The corner of the view too: an empty rectangle still contains its own origin.
        Vec2 at = drag(Vec2(100, 100), Vec2(-10, 0), 10);
        touch(Code::ENDED, at);
        frames(20);
        EXPECT_EQ(view->getContentOffset(), Vec2(0, 0)) << k.what;
        EXPECT_TRUE(recorder.offsets.empty()) << k.what;
        TearDown();
    }
    // And a view collapsed to nothing and given its size back works again.
    SetUp();
    view->setViewSize(Size(0, 0));
    view->setViewSize(Size(300, 200));
    Vec2 at = drag(Vec2(300, 200), Vec2(-10, 0), 3);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, -30);
    touch(Code::ENDED, at);
}

TEST_F(ScrollViewTest, AnimatedOffsetContainerSwapAndActionsAllReachTheDelegate) {
    view->setContentOffset(Vec2(-400, 0), true);
    frames(12);
    EXPECT_EQ(view->getContentOffset(), Vec2(-400, 0));
    EXPECT_EQ(recorder.offsets.size(), 12u);  // one change a frame
    for (size_t i = 1; i < recorder.offsets.size(); ++i)
        EXPECT_LT(recorder.offsets[i].x, recorder.offsets[i - 1].x);

    // An action on the container is noticed once a frame.
    recorder.offsets.clear();
    view->getContainer()->runAction(MoveBy::create(0.1f, Vec2(60, 0)));
    frames(8);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, -340);
    EXPECT_GE(recorder.offsets.size(), 5u);
    EXPECT_FLOAT_EQ(recorder.offsets.back().x, -340);

    // A new, empty container: the old items go, the offset starts at 0.
    Node* oldContainer = view->getContainer();
    oldContainer->addChild(Node::create());
    Node* fresh = Node::create();
    view->setContainer(fresh);
    EXPECT_EQ(view->getContainer(), fresh);
    EXPECT_EQ(fresh->getChildrenCount(), 0u);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(recorder.offsets.back(), Vec2(0, 0));
    EXPECT_EQ(view->getChildrenCount(), 1u);
}

TEST_F(ScrollViewTest, SmallContentRestsWhereTheCodePutIt) {
    // A vertical list shorter than its view, shown at the top as the item lists do it.
    view->setDirection(ScrollView::Direction::VERTICAL);
    view->setContentSize(Size(300, 120));
    view->setContentOffset(Vec2(0, 200 - 120));
    Vec2 at = drag(Vec2(200, 200), Vec2(0, -10), 5);
    touch(Code::ENDED, at);
    frames(60);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 80);
}

TEST(ScrollViewDraw, ClipsItsContentToTheView) {
    lace::test::Harness::Config config;
    config.width = config.height = 64;
    config.design = Size(64, 64);
    lace::test::Harness h(config);
    ASSERT_TRUE(h.isReady());
    Scene* scene = Scene::create();
    ScrollView* v = ScrollView::create(Size(20, 10));
    v->setPosition(10, 30);
    RefPtr<Image> white =
        lace::test::makeImage(64, 64, [](int, int) { return Color4B(255, 255, 255, 255); });
    Sprite* big = Sprite::createWithTexture(Texture2D::createWithImage(white.get()));
    big->setAnchorPoint(Vec2::ZERO);
    big->setPosition(-20, -20);
    v->getContainer()->addChild(big);
    scene->addChild(v);
    h.runScene(scene);
    h.step();
    struct Probe {
        int x, y;  // design point; the frame is 64 x 64 one to one
        bool inside;
    };
    const Probe probes[] = {{10, 30, true},  {29, 39, true},  {9, 30, false}, {30, 35, false},
                            {15, 29, false}, {15, 40, false}, {5, 5, false}};
    auto pixel = [](Image* image, int x, int y) {
        const unsigned char* p = image->getData() + ((63 - y) * image->getWidth() + x) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    RefPtr<Image> shot = h.screenshot();
    for (const Probe& p : probes) {
        Color4B want = p.inside ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 255);
        EXPECT_EQ(pixel(shot.get(), p.x, p.y), want) << p.x << "," << p.y;
    }
    // Collapsed to 0 x 0, nothing of it shows.
    v->setViewSize(Size(0, 0));
    shot = h.screenshot();
    for (const Probe& p : probes)
        EXPECT_EQ(pixel(shot.get(), p.x, p.y), Color4B(0, 0, 0, 255)) << p.x << "," << p.y;
}

TEST_F(ScrollViewTest, ATouchEndedWhileInputWasOffLeavesNoDragBehind) {
    view->setContentOffset(Vec2(-10, 0));
    Vec2 at = drag(Vec2(250, 200), Vec2(12, 0), 4);  // past the left end by 38
    ASSERT_TRUE(view->isTouchMoved());
    EventDispatcher* d = director->getEventDispatcher();
    d->setEnabled(false);
    touch(Code::ENDED, at);
    EXPECT_TRUE(view->isDragging());  // it has not heard of the end yet
    d->setEnabled(true);              // the end arrives as a cancel
    frame();
    EXPECT_FALSE(view->isDragging());
    frames(12);
    // No fling from a cancel; back to the nearest edge.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}
