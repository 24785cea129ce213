// Draggable tools and stickers: move types, the limit rectangle, the jump under the finger,
// the glide back, raising above siblings.
#include "widget_fixtures.h"
#include "widgets/DecorationMoveSprite.h"
#include "widgets/MoveSprite.h"

using gametest::Recorder;
using lace::Rect;
using lace::Vec2;

namespace {

class MoveSpriteTest : public gametest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        gametest::writeSolid(_dir / "tool.png", 80, 60);
    }
    // An 80 x 60 picture at (300, 400), z-order 3, its place saved.
    template <typename T>
    T* add(Recorder* recorder, MoveSpriteType type) {
        T* s = T::create("tool.png");
        EXPECT_NE(s, nullptr);
        if (!s) return nullptr;
        s->setTag(4);
        s->setPosition(300, 400);
        s->savePosition();
        s->setMoveType(type);
        s->setOnClickListener(recorder);
        _scene->addChild(s, 3);
        return s;
    }
    static void expectAt(const lace::Node* n, Vec2 p) {
        EXPECT_NEAR(n->getPositionX(), p.x, 1e-3);
        EXPECT_NEAR(n->getPositionY(), p.y, 1e-3);
    }
};

TEST_F(MoveSpriteTest, ToolJumpsUnderTheFingerAndStickerKeepsItsGrip) {
    struct Case {
        const char* what;
        bool sticker;
        Vec2 afterFirstMove, afterSecondMove;
    } cases[] = {
        // Grabbed 30 right of the anchor, moved 5 right, then 10 right and 10 up.
        {"tool", false, Vec2(335, 400), Vec2(345, 410)},
        {"sticker", true, Vec2(305, 400), Vec2(315, 410)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder r;
        MoveSprite* s =
            c.sticker ? add<DecorationMoveSprite>(&r, MoveFree) : add<MoveSprite>(&r, MoveFree);
        ASSERT_NE(s, nullptr);
        // Finger at 330, anchor at 300. After the move to 335 the tool sits at 335, while the
        // sticker has moved by 5 to 305.
        h().downScene(Vec2(330, 400));
        EXPECT_EQ(s->getColor(), lace::Color3B::WHITE);  // no press tint
        EXPECT_EQ(s->getLocalZOrder(), 500);
        h().moveScene(Vec2(335, 400));
        expectAt(s, c.afterFirstMove);
        h().moveScene(Vec2(345, 410));
        expectAt(s, c.afterSecondMove);
        h().upScene(Vec2(345, 410));
        expectAt(s, c.afterSecondMove);  // a free tool stays where it was dropped
        EXPECT_EQ(r.events, (std::vector<std::string>{"down 4", "move 4", "move 4", "end 4"}));
        EXPECT_EQ(s->getLocalZOrder(), 500);
        // The sprite still points to the recorder, which ends with this pass, so it has to leave
        // the scene first.
        s->removeFromParent();
        h().step();
    }
}

TEST_F(MoveSpriteTest, InRectStopsAtTheEdgeWithoutReportingRefusedMoves) {
    for (bool sticker : {false, true}) {
        SCOPED_TRACE(sticker ? "sticker" : "tool");
        Recorder r;
        MoveSprite* s =
            sticker ? add<DecorationMoveSprite>(&r, MoveInRect) : add<MoveSprite>(&r, MoveInRect);
        ASSERT_NE(s, nullptr);
        // Spans x 200 to 400 and y 300 to 530, with the edges counted as inside.
        s->setRect(Rect(200, 300, 200, 230));
        s->setTargetAnPoint(Vec2(0.5f, 1));  // the tip at the top edge, 30 above the anchor
        h().downScene(Vec2(300, 400));
        h().moveScene(Vec2(390, 400));
        expectAt(s, Vec2(390, 400));
        h().moveScene(Vec2(420, 400));  // tip would be at x 420
        expectAt(s, Vec2(390, 400));
        h().moveScene(Vec2(400, 500));  // tip at (400, 530): on the corner, inside
        expectAt(s, Vec2(400, 500));
        // The tip would be at y 531, one above the edge, so the whole move is refused rather than
        // cut short at the edge.
        h().moveScene(Vec2(400, 501));
        expectAt(s, Vec2(400, 500));
        h().upScene(Vec2(400, 501));
        // Four moves were made, but the two refused ones leave no event.
        EXPECT_EQ(r.events, (std::vector<std::string>{"down 4", "move 4", "move 4", "end 4"}));
        s->removeFromParent();
        h().step();
    }
}

TEST_F(MoveSpriteTest, StickerCatchesUpAfterARefusedMove) {
    Recorder r;
    auto* s = add<DecorationMoveSprite>(&r, MoveInRect);
    s->setRect(Rect(200, 300, 200, 200));
    h().downScene(Vec2(310, 400));
    h().moveScene(Vec2(420, 400));  // would put the tip at 410
    expectAt(s, Vec2(300, 400));
    h().moveScene(Vec2(380, 400));  // 70 right of where it was grabbed
    // The distance counts from the grab at 310, not from the last finger position: 300 + 70 = 370.
    // Adding up single steps would lose the part that was refused.
    expectAt(s, Vec2(370, 400));
    h().upScene(Vec2(380, 400));
    EXPECT_EQ(r.events, (std::vector<std::string>{"down 4", "move 4", "end 4"}));
}

TEST_F(MoveSpriteTest, WithoutARectangleInRectCannotMoveAndBackOutsideAlwaysGoesBack) {
    Recorder r;
    auto* stuck = add<MoveSprite>(&r, MoveInRect);
    h().downScene(Vec2(300, 400));
    h().moveScene(Vec2(350, 420));
    expectAt(stuck, Vec2(300, 400));
    h().upScene(Vec2(350, 420));
    stuck->removeFromParent();

    Recorder r2;
    auto* back = add<MoveSprite>(&r2, MoveBackOutside);
    h().downScene(Vec2(300, 400));
    h().moveScene(Vec2(310, 400));
    h().upScene(Vec2(310, 400));
    // With no rectangle set, a release counts as outside even 10 away from the saved place, and is
    // reported as a cancel instead of an end.
    EXPECT_EQ(r2.events, (std::vector<std::string>{"down 4", "move 4", "cancel 4"}));
    h().wait(0.3);
    expectAt(back, Vec2(300, 400));
}

TEST_F(MoveSpriteTest, ReleasedOutsideGlidesBackRefusingTouches) {
    Recorder r, below;
    // A button under the tool's saved place sees the touches the gliding tool refuses.
    gametest::writeSolid(_dir / "under.png", 400, 400);
    Button* under = Button::create("under.png");
    under->setPosition(300, 400);
    under->setOnClickListener(&below);
    _scene->addChild(under, 0);
    auto* s = add<MoveSprite>(&r, MoveBackOutside);
    s->setRect(Rect(200, 300, 200, 200));
    h().downScene(Vec2(300, 400));
    h().moveScene(Vec2(450, 400));
    h().upScene(Vec2(450, 400));
    EXPECT_EQ(r.events, (std::vector<std::string>{"down 4", "move 4", "cancel 4"}));
    EXPECT_FALSE(s->isTouchable());
    EXPECT_EQ(s->getLocalZOrder(), 500);

    below.events.clear();
    h().downScene(Vec2(440, 400));  // on the gliding tool
    h().upScene(Vec2(440, 400));
    EXPECT_EQ(r.events.size(), 3u);
    EXPECT_EQ(below.events, (std::vector<std::string>{"down -1", "end -1"}));

    h().wait(0.25);
    expectAt(s, Vec2(300, 400));
    EXPECT_TRUE(s->isTouchable());
    EXPECT_EQ(s->getLocalZOrder(), 3);

    // Released inside: an ordinary release, and it stays.
    h().downScene(Vec2(300, 400));
    h().moveScene(Vec2(350, 450));
    h().upScene(Vec2(350, 450));
    EXPECT_EQ(r.events.back(), "end 4");
    h().wait(0.3);
    expectAt(s, Vec2(350, 450));
}

TEST_F(MoveSpriteTest, ASecondMoveBackRestartsFromWhereItIs) {
    Recorder r;
    auto* s = add<MoveSprite>(&r, MoveFree);
    s->setPosition(500, 400);
    s->moveBack();
    h().wait(0.1);
    const float halfway = s->getPositionX();
    // The glide from 500 to 300 is about half done after 0.1 s; the tolerance allows for frame
    // steps.
    EXPECT_NEAR(halfway, 400, 20);
    s->moveBack();
    h().wait(0.1);
    EXPECT_NEAR(s->getPositionX(), (halfway + 300) / 2, 20);
    // Had the first glide gone on, the sprite would be at 300 by now. The restarted one is about
    // halfway between 400 and 300, near 350.
    EXPECT_GT(s->getPositionX(), 310);
    h().wait(0.15);
    expectAt(s, Vec2(300, 400));
    EXPECT_EQ(s->getLocalZOrder(), 3);  // never touched: its z-order stays
}

TEST_F(MoveSpriteTest, TargetPointIgnoresScale) {
    Recorder r;
    auto* s = add<MoveSprite>(&r, MoveFree);
    s->setTargetAnPoint(Vec2(0.25f, 1));
    s->setScale(2);
    s->setRotation(30);
    expectAt(s, Vec2(300, 400));
    const Vec2 tip = s->getTargetPoint();
    // The target point is an offset from the centre in unscaled picture size: (0.25 - 0.5) * 80 =
    // -20 across and (1 - 0.5) * 60 = 30 up, which gives (280, 430).
    EXPECT_FLOAT_EQ(tip.x, 300 - 0.25f * 80);
    EXPECT_FLOAT_EQ(tip.y, 400 + 0.5f * 60);
    // The overload works out the tip for a given anchor place instead of the current one: (10, 20)
    // gives (-10, 50).
    const Vec2 there = s->getTargetPoint(Vec2(10, 20));
    EXPECT_FLOAT_EQ(there.x, 10 - 20);
    EXPECT_FLOAT_EQ(there.y, 20 + 30);
}

TEST_F(MoveSpriteTest, TouchedStickerIsTouchedBeforeTheOnesItNowCovers) {
    Recorder ra, rb;
    auto* a = add<DecorationMoveSprite>(&ra, MoveInRect);
    auto* b = add<DecorationMoveSprite>(&rb, MoveInRect);
    for (MoveSprite* s : {static_cast<MoveSprite*>(a), static_cast<MoveSprite*>(b)}) {
        s->setRect(Rect(0, 0, 768, 1024));
        // Without swallowing, a tap on the overlap could reach both stickers and the test could
        // not tell which came first.
        s->setSwallowTouches(true);
    }
    a->setTag(1);
    b->setTag(2);
    b->setPosition(360, 400);  // overlaps a over x 320..340
    h().tapScene(Vec2(330, 400));
    EXPECT_EQ(rb.events.size(), 2u);
    EXPECT_TRUE(ra.events.empty());

    // Drag a a little by its free part: it rises above b and is now touched first.
    h().downScene(Vec2(280, 400));
    h().moveScene(Vec2(282, 400));
    h().upScene(Vec2(282, 400));
    ra.events.clear();
    rb.events.clear();
    h().tapScene(Vec2(330, 400));
    EXPECT_EQ(ra.events, (std::vector<std::string>{"down 1", "end 1"}));
    EXPECT_TRUE(rb.events.empty());
    EXPECT_EQ(a->getLocalZOrder(), 500);
}

// One finger holds a tool at a time: a second finger on it is refused (what lies under it
// gets that touch), and the tool stays with the first. Let go, the first finger moves it no
// more and its lift is not reported; the next finger takes it as ever.
TEST_F(MoveSpriteTest, OneFingerHoldsAToolAndALetGoFingerHasNoMoreOfIt) {
    Recorder r, below;
    gametest::writeSolid(_dir / "under.png", 400, 400);
    Button* under = Button::create("under.png");
    under->setPosition(300, 400);
    under->setOnClickListener(&below);
    _scene->addChild(under, 0);
    auto* s = add<MoveSprite>(&r, MoveFree);
    s->setSwallowTouches(true);
    play("down " + pixels(Vec2(300, 400)) + "\nmove " + pixels(Vec2(310, 400)) + "\ndown 1 " +
         pixels(Vec2(320, 410)) + "\nmove 1 " + pixels(Vec2(200, 300)) + "\nup 1 " +
         pixels(Vec2(200, 300)) + "\nmove " + pixels(Vec2(330, 400)) + "\n");
    EXPECT_TRUE(s->isHeld());
    EXPECT_NEAR(s->getPositionX(), 330, 0.01);
    EXPECT_NEAR(s->getPositionY(), 400, 0.01);
    EXPECT_EQ(r.events, (std::vector<std::string>{"down 4", "move 4", "move 4"}));
    EXPECT_EQ(below.events, (std::vector<std::string>{"down -1", "move -1", "end -1"}));

    s->letGo();
    EXPECT_FALSE(s->isHeld());
    play("move " + pixels(Vec2(400, 500)) + "\nup " + pixels(Vec2(400, 500)) + "\n");
    expectAt(s, Vec2(330, 400));
    EXPECT_EQ(r.events.size(), 3u) << "nothing more of the finger let go";
    play("down " + pixels(Vec2(330, 400)) + "\nmove " + pixels(Vec2(335, 400)) + "\nup " +
         pixels(Vec2(335, 400)) + "\n");
    EXPECT_EQ(r.events, (std::vector<std::string>{"down 4", "move 4", "move 4", "down 4",
                                                  "move 4", "end 4"}));
    EXPECT_FALSE(s->isHeld());
}

// A finger holds a tool by its anchor, so the tip stands off it and stays in sight; a mouse or
// a pen hides nothing and holds it by the tip: after the first move the tip is where the pointer
// is, and the tip for a pointer's location is that location.
TEST_F(MoveSpriteTest, AMouseOrAPenHoldsAToolByItsTip) {
    struct Case {
        const char* what;
        lace::TouchSource source;
        Vec2 tipAfter;  // the tip once moved to (400, 500)
        Vec2 tipFor;    // the tip for a touch at (10, 20)
    } cases[] = {
        // The tip at (0.25, 1): 20 left of and 30 above the anchor.
        {"finger", lace::TouchSource::FINGER, Vec2(380, 530), Vec2(-10, 50)},
        {"mouse", lace::TouchSource::MOUSE, Vec2(400, 500), Vec2(10, 20)},
        {"pen", lace::TouchSource::PEN, Vec2(400, 500), Vec2(10, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder r;
        auto* s = add<MoveSprite>(&r, MoveFree);
        s->setTargetAnPoint(Vec2(0.25f, 1));
        auto touch = [&](lace::TouchPhase phase, Vec2 at) {
            h().runner().touch(phase, 0, at, c.source);
            h().step();
        };
        touch(lace::TouchPhase::BEGAN, Vec2(290, 410));
        touch(lace::TouchPhase::MOVED, Vec2(400, 500));
        EXPECT_NEAR(s->getTargetPoint().x, c.tipAfter.x, 1e-3);
        EXPECT_NEAR(s->getTargetPoint().y, c.tipAfter.y, 1e-3);
        EXPECT_NEAR(s->tipFor(Vec2(10, 20)).x, c.tipFor.x, 1e-3);
        EXPECT_NEAR(s->tipFor(Vec2(10, 20)).y, c.tipFor.y, 1e-3);
        touch(lace::TouchPhase::MOVED, Vec2(410, 490));  // and it follows from there
        EXPECT_NEAR(s->getTargetPoint().x, c.tipAfter.x + 10, 1e-3);
        EXPECT_NEAR(s->getTargetPoint().y, c.tipAfter.y - 10, 1e-3);
        touch(lace::TouchPhase::ENDED, Vec2(410, 490));
        EXPECT_EQ(r.events, (std::vector<std::string>{"down 4", "move 4", "move 4", "end 4"}));
        s->removeFromParent();
        h().step();
    }
}

TEST_F(MoveSpriteTest, UnusablePictureGivesNull) {
    EXPECT_EQ(MoveSprite::create("missing.png"), nullptr);
    EXPECT_EQ(DecorationMoveSprite::create("missing.png"), nullptr);
}

}  // namespace
