// The button's touch protocol, tint, enable state, priority and hit area.
#include "widget_fixtures.h"

using gametest::Recorder;
using lace::Color3B;
using lace::Vec2;

namespace {

// The tint expected of a pressed button and of a disabled one. White stands for untinted.
const Color3B kGrey(166, 166, 166);

// Tests that put real buttons in a scene and drive them with touches at scene coordinates. The
// base set-up runs first, then the picture goes into its directory, so buttons can be created from
// the bare name.
class ButtonTest : public gametest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        gametest::writeSolid(_dir / "btn.png", 100, 60);
    }
    // A 100 x 60 button centred at (300, 400), tag 7.
    Button* addButton(Recorder* recorder, Vec2 at = Vec2(300, 400), int z = 0) {
        Button* b = Button::create("btn.png");
        // EXPECT with an explicit return, because gtest's ASSERT macros only work in functions
        // that return void.
        EXPECT_NE(b, nullptr);
        if (!b) return nullptr;
        b->setTag(7);
        b->setPosition(at);
        b->setOnClickListener(recorder);
        _scene->addChild(b, z);
        return b;
    }
};

// One touch action and the tint the button must have straight after it.
struct Step {
    char phase;  // 'd'own, 'm'ove, 'u'p
    Vec2 at;
    Color3B tintAfter;
};

// Events are the recorder's lines, callback name and tag, in the order they arrived.
struct ProtocolCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> events;
};

// The button spans x 250 to 350 and y 370 to 430, so kIn is its centre, kIn2 is still inside and
// kOut is 150 past the right edge.
const Vec2 kIn(300, 400), kIn2(340, 420), kOut(500, 400);

}  // namespace

TEST_F(ButtonTest, TouchProtocol) {
    // Moves are reported only while the finger is inside. Leaving drops the tint without an event,
    // and cancel comes only with a lift outside. In the third case four moves give two "move 7"
    // lines, for kIn2 and for the return to kIn. A touch that began outside stays unheard even
    // when lifted inside.
    const std::vector<ProtocolCase> cases = {
        {"click", {{'d', kIn, kGrey}, {'u', kIn2, Color3B::WHITE}}, {"down 7", "end 7"}},
        {"dragged out and lifted outside",
         {{'d', kIn, kGrey}, {'m', kOut, Color3B::WHITE}, {'u', kOut, Color3B::WHITE}},
         {"down 7", "cancel 7"}},
        {"out and back in, lifted inside",
         {{'d', kIn, kGrey},
          {'m', kIn2, kGrey},
          {'m', kOut, Color3B::WHITE},
          {'m', kOut + Vec2(5, 0), Color3B::WHITE},
          {'m', kIn, kGrey},
          {'u', kIn, Color3B::WHITE}},
         {"down 7", "move 7", "move 7", "end 7"}},
        {"down outside", {{'d', kOut, Color3B::WHITE}, {'u', kIn, Color3B::WHITE}}, {}},
    };
    for (const ProtocolCase& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        Button* b = addButton(&r);
        ASSERT_NE(b, nullptr);
        for (const Step& s : c.steps) {
            if (s.phase == 'd') h().downScene(s.at);
            if (s.phase == 'm') h().moveScene(s.at);
            if (s.phase == 'u') h().upScene(s.at);
            EXPECT_EQ(b->getColor(), s.tintAfter) << s.phase;
        }
        EXPECT_EQ(r.events, c.events);
        // The recorder ends with this turn of the loop, so its button leaves the scene first. It
        // would also lie under the next case's button.
        b->removeFromParent();
        h().step();
    }
}

TEST_F(ButtonTest, RefusedTouchDownIsNotTakenAndReachesTheButtonBelow) {
    Recorder below, above;
    Button* under = addButton(&below, Vec2(300, 400), 0);
    Button* over = addButton(&above, Vec2(300, 400), 1);
    over->setTag(8);
    over->setSwallowTouches(true);
    // The front button hears the touch down but refuses it. Swallowing then has no effect, and it
    // gets neither tint nor "end 8".
    above.accept = false;
    h().downScene(kIn);
    EXPECT_EQ(over->getColor(), Color3B::WHITE);
    EXPECT_EQ(under->getColor(), kGrey);
    h().upScene(kIn);
    EXPECT_EQ(above.events, (std::vector<std::string>{"down 8"}));
    EXPECT_EQ(below.events, (std::vector<std::string>{"down 7", "end 7"}));

    // Taken and swallowed, the touch stops at the front button.
    above.accept = true;
    below.events.clear();
    h().tapScene(kIn);
    EXPECT_TRUE(below.events.empty());
}

TEST_F(ButtonTest, DisabledLooksPressedAndHearsNothing) {
    Recorder r;
    Button* b = addButton(&r);
    b->setEnable(false);
    EXPECT_EQ(b->getColor(), kGrey);
    EXPECT_FALSE(b->isEnable());
    h().tapScene(kIn);
    EXPECT_TRUE(r.events.empty());
    // A colour set while disabled does not survive: enabling puts back white, not this red.
    b->setColor(Color3B(255, 0, 0));
    b->setEnable(true);
    EXPECT_EQ(b->getColor(), Color3B::WHITE);
    h().tapScene(kIn);
    EXPECT_EQ(r.events, (std::vector<std::string>{"down 7", "end 7"}));
    // A white down colour gives no visible press.
    b->setDownColor(Color3B::WHITE);
    h().downScene(kIn);
    EXPECT_EQ(b->getColor(), Color3B::WHITE);
    h().upScene(kIn);
}

TEST_F(ButtonTest, HitAreaFollowsScaleRotationAndParentsNotVisibility) {
    struct HitCase {
        const char* name;
        float scale, rotation;
        bool visible;
        Vec2 point;
        bool hit;
    };
    // Unscaled, the edges are 50 and 30 from the centre. Scale 2 makes them 100 and 60, so x
    // reaches 400: 390 hits and 402 misses. Turned by 90 degrees they swap to 30 and 50, so y 445
    // hits and x 345 misses.
    const std::vector<HitCase> cases = {
        {"corner of a plain button", 1, 0, true, Vec2(349, 429), true},
        {"just outside", 1, 0, true, Vec2(352, 400), false},
        {"scaled twice: outside grows in", 2, 0, true, Vec2(390, 455), true},
        {"scaled twice: beyond", 2, 0, true, Vec2(402, 400), false},
        {"rotated 90: tall now", 1, 90, true, Vec2(300, 445), true},
        {"rotated 90: no longer wide", 1, 90, true, Vec2(345, 400), false},
        {"invisible still hit", 1, 0, false, Vec2(300, 400), true},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        lace::Node* parent = lace::Node::create();
        // The offset makes the parent matter: read in the parent's own space, a tap at (300, 400)
        // would miss a button centred at (200, 350).
        parent->setPosition(100, 50);
        _scene->addChild(parent);
        Button* b = Button::create("btn.png");
        b->setTag(7);
        b->setPosition(200, 350);  // (300, 400) in the scene
        b->setScale(c.scale);
        b->setRotation(c.rotation);
        b->setVisible(c.visible);
        b->setOnClickListener(&r);
        parent->addChild(b);
        h().tapScene(c.point);
        EXPECT_EQ(!r.events.empty(), c.hit);
        parent->removeFromParent();
        h().step();
    }
}

TEST_F(ButtonTest, EveryCallbackReadsTheTagThen) {
    Recorder r;
    Button* b = addButton(&r);
    h().downScene(kIn);
    b->setTag(12);
    h().upScene(kIn);
    EXPECT_EQ(r.events, (std::vector<std::string>{"down 7", "end 12"}));
}

TEST_F(ButtonTest, AfterExitTheButtonNeverReactsAgain) {
    Recorder r;
    // The reference keeps the button alive after its removal from the scene, so the calls below
    // still have an object.
    lace::RefPtr<Button> b(addButton(&r));
    b->removeFromParent();
    EXPECT_FALSE(b->isEnable());
    EXPECT_EQ(b->getOnClickListener(), nullptr);
    b->setTouchProtity(-5);
    b->setSwallowTouches(true);
    b->setEnable(false);
    EXPECT_EQ(b->getColor(), kGrey);
    b->setEnable(true);
    // Neither a return to the scene nor a new listener revives it.
    _scene->addChild(b.get());
    b->setOnClickListener(&r);
    h().tapScene(kIn);
    EXPECT_TRUE(r.events.empty());
}

TEST_F(ButtonTest, FixedPriorityBeatsTheDrawingOrder) {
    Recorder back, front;
    Button* behind = addButton(&back, kIn, 0);
    Button* inFront = addButton(&front, kIn, 1);
    behind->setSwallowTouches(true);
    inFront->setSwallowTouches(true);
    // Priority -1 puts the rear button ahead of the one drawn over it. As it swallows the touch,
    // the front one hears nothing.
    behind->setTouchProtity(-1);
    h().tapScene(kIn);
    EXPECT_EQ(back.events, (std::vector<std::string>{"down 7", "end 7"}));
    EXPECT_TRUE(front.events.empty());
    // Re-registering from inside its own callback keeps the listener alive.
    back.onEnd = [](Button* btn, int) { btn->setTouchProtity(-2); };
    // The first tap re-registers the button during its end callback and the second shows it still
    // listens. With the earlier tap that makes three taps of two events, six in all.
    h().tapScene(kIn);
    h().tapScene(kIn);
    EXPECT_EQ(back.events.size(), 6u);
}

TEST_F(ButtonTest, FactoriesAndTheTextureCache) {
    size_t before = lace::TextureCache::getInstance()->getTextureCount();
    lace::RefPtr<Button> own(Button::create("btn.png"));
    // A plain create leaves the shared cache as it was, while createWithCache adds one entry.
    EXPECT_EQ(lace::TextureCache::getInstance()->getTextureCount(), before);
    EXPECT_EQ(own->getContentSize(), lace::Size(100, 60));
    lace::RefPtr<Button> cached(Button::createWithCache("btn.png"));
    EXPECT_EQ(lace::TextureCache::getInstance()->getTextureCount(), before + 1);
    lace::RefPtr<Button> shared(Button::createWithTex(cached->getTexture()));
    EXPECT_EQ(shared->getTexture(), cached->getTexture());
    EXPECT_EQ(own->getPictureName(), "btn.png");
    // A missing picture gives no button, and a log line instead of a crash.
    gametest::LogRecorder log;
    EXPECT_EQ(Button::create("missing.png"), nullptr);
    EXPECT_EQ(Button::createWithCache("missing.png"), nullptr);
    EXPECT_EQ(Button::createWithTex(nullptr), nullptr);
    EXPECT_TRUE(log.has("missing.png"));
}
