// Alpha-tested buttons: only opaque pixels take a touch, and the lift point decides.
#include "framework/VisibleRect.h"
#include "widget_fixtures.h"
#include "widgets/MoreGameBtn.h"
#include "more_games_host.h"
#include "widgets/AlphaButton.h"
#include "widgets/AlphaMoveButton.h"

using gametest::Recorder;
using lace::Color4B;
using lace::Vec2;

namespace {

// 40 x 40: transparent corners (a 10-pixel band around an opaque 20 x 20 middle), with
// one almost transparent pixel (alpha 1) in the top left corner.
Color4B shape(int x, int y) {
    if (x == 2 && y == 2) return Color4B(255, 255, 255, 1);
    bool middle = x >= 10 && x < 30 && y >= 10 && y < 30;
    return middle ? Color4B(20, 200, 30, 255) : Color4B(0, 0, 0, 0);
}

class AlphaButtonTest : public gametest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        gametest::writePicture(_dir / "shape.png", 40, 40, shape);
        gametest::writeSolid(_dir / "under.png", 100, 100);
        // Unique alpha per pixel: 1 + x + 10 y (image rows from the top).
        gametest::writePicture(_dir / "ramp.png", 8, 8, [](int x, int y) {
            return Color4B(90, 90, 90, static_cast<uint8_t>(1 + x + 10 * y));
        });
    }
    // A 40 x 40 shape centred at (300, 400): its rectangle is (280..320, 380..420).
    AlphaButton* addShape(Recorder* r, int tag = 5) {
        AlphaButton* b = AlphaButton::create("shape.png");
        EXPECT_NE(b, nullptr);
        b->setTag(tag);
        b->setPosition(300, 400);
        b->setOnClickListener(r);
        b->setSwallowTouches(true);
        _scene->addChild(b, 1);
        return b;
    }
};

const Vec2 kOpaque(300, 400), kCorner(283, 383), kOutside(340, 400);

}  // namespace

TEST_F(AlphaButtonTest, PixelAtIsThePixelWhoseUpperRightCornerIsThePoint) {
    AlphaButton* b = AlphaButton::create("ramp.png");
    ASSERT_NE(b, nullptr);
    _scene->addChild(b);
    struct Case {
        Vec2 point;
        int imageX, imageY;  // the picture's pixel, rows from the top
    };
    const std::vector<Case> cases = {
        {Vec2(1, 1), 0, 7},
        {Vec2(8, 8), 7, 0},
        {Vec2(5, 2), 4, 6},
        {Vec2(3.2f, 5.7f), 3, 2},  // rounded up to (4, 6): node pixel (3, 5)
    };
    for (const Case& c : cases)
        EXPECT_EQ(b->getPixelAt(c.point), 1 + c.imageX + 10 * c.imageY)
            << c.point.x << ", " << c.point.y;
    // Outside the picture there is nothing.
    EXPECT_EQ(b->getPixelAt(Vec2(0, 0)), 0);
    EXPECT_EQ(b->getPixelAt(Vec2(20, 3)), 0);
}

TEST_F(AlphaButtonTest, TransparentCornerFallsThroughToTheButtonBelow) {
    Recorder below, above;
    Button* under = Button::create("under.png");
    under->setTag(1);
    under->setPosition(300, 400);
    under->setOnClickListener(&below);
    _scene->addChild(under, 0);
    addShape(&above);

    h().tapScene(kCorner);
    EXPECT_TRUE(above.events.empty());
    EXPECT_EQ(below.events, (std::vector<std::string>{"down 1", "end 1"}));
    below.events.clear();
    h().tapScene(kOpaque);
    EXPECT_EQ(above.events, (std::vector<std::string>{"down 5", "end 5"}));
    EXPECT_TRUE(below.events.empty());  // swallowed
}

TEST_F(AlphaButtonTest, TheLiftPointDecides) {
    struct Case {
        const char* name;
        Vec2 lift;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        // Moves inside the rectangle are reported whatever the alpha there.
        {"lifted on the shape", kOpaque + Vec2(5, 5), {"down 5", "move 5", "end 5"}},
        {"lifted on a transparent pixel of the same button", kCorner, {"down 5", "move 5"}},
        {"dragged out of the rectangle and lifted there", kOutside, {"down 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        AlphaButton* b = addShape(&r);
        h().downScene(kOpaque);
        EXPECT_EQ(b->getColor(), lace::Color3B(166, 166, 166));
        h().moveScene(c.lift);
        h().upScene(c.lift);
        EXPECT_EQ(r.events, c.events);
        EXPECT_EQ(b->getColor(), lace::Color3B::WHITE);
        b->removeFromParent();
        h().step();
    }
}

TEST_F(AlphaButtonTest, AlmostTransparentPixelsAndExtraSpritesCount) {
    Recorder r;
    AlphaButton* b = addShape(&r);
    // Picture pixel (2, 2) from the top is node pixel (2, 37): upper right corner (3, 38).
    EXPECT_EQ(b->getPixelAt(Vec2(3, 38)), 1);
    h().tapScene(Vec2(280 + 2.5f, 380 + 37.5f));
    EXPECT_EQ(r.events, (std::vector<std::string>{"down 5", "end 5"}));

    // An extra sprite behind the picture, over the transparent bottom band.
    r.events.clear();
    EXPECT_EQ(b->getPixelAt(Vec2(5, 5)), 0);
    lace::Sprite* extra = lace::Sprite::create("under.png");  // 100 x 100, opaque
    extra->setPosition(5, 5);
    b->addChild(extra, -1);
    b->addExtraSprite(extra);
    EXPECT_EQ(b->getPixelAt(Vec2(5, 5)), 255);
    h().tapScene(kCorner);
    EXPECT_EQ(r.events, (std::vector<std::string>{"down 5", "end 5"}));
}

TEST_F(AlphaButtonTest, MoveButtonDragsOnlyFromAnOpaquePixel) {
    EXPECT_EQ(AlphaMoveButton::create("nowhere.png"), nullptr);
    Recorder r;
    AlphaMoveButton* b = AlphaMoveButton::create("shape.png");
    ASSERT_NE(b, nullptr);
    b->setTag(9);
    b->setPosition(300, 400);
    b->setOnClickListener(&r);
    _scene->addChild(b);
    // A transparent start: no drag.
    h().dragScene(kCorner, kCorner + Vec2(50, 0), 0.2);
    EXPECT_EQ(b->getPosition(), Vec2(300, 400));
    EXPECT_TRUE(r.events.empty());
    // From the middle: it follows the finger, with no press tint, and ends on itself.
    h().dragScene(kOpaque, kOpaque + Vec2(60, -30), 0.25);
    EXPECT_NEAR(b->getPositionX(), 360, 0.01);
    EXPECT_NEAR(b->getPositionY(), 370, 0.01);
    EXPECT_EQ(b->getColor(), lace::Color3B::WHITE);
    ASSERT_GE(r.events.size(), 3u);
    EXPECT_EQ(r.events.front(), "down 9");
    EXPECT_EQ(r.events[1], "move 9");
    EXPECT_EQ(r.events.back(), "end 9");
}

TEST_F(AlphaButtonTest, MoreGameButtonSitsInTheTopRightCornerAndOpensTheHostsPage) {
    VisibleRect::setupVisibleRect(lace::Size(1080, 1920), lace::Size(768, 1024));
    gametest::writePicture(_dir / "moregame0.png", 40, 40, shape);
    auto shown = gametest::MoreGamesHost::install();
    MoreGameBtn* b = MoreGameBtn::create();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getLocalZOrder(), 501);
    EXPECT_EQ(b->getAnchorPoint(), Vec2(1, 1));
    EXPECT_NEAR(b->getPositionX(), 896, 0.01);
    EXPECT_NEAR(b->getPositionY(), 1365.333, 0.01);
    EXPECT_EQ(b->getDownColor(), lace::Color3B::WHITE);
    _scene->addChild(b);

    h().tapScene(Vec2(896 - 20, 1365.333f - 20));  // the opaque middle
    EXPECT_EQ(*shown, 1);
    h().tapScene(Vec2(896 - 2, 1365.333f - 2));  // a transparent corner
    EXPECT_EQ(*shown, 1);
    // No picture, no button.
    std::filesystem::remove(_dir / "moregame0.png");
    lace::TextureCache::getInstance()->removeAllTextures();
    EXPECT_EQ(MoreGameBtn::create(), nullptr);
    SystemFunctionManager::destroyInstance();
}

// The desktop's and the web's hosts have no more-games page, and no host has none either:
// no button that would do nothing.
TEST_F(AlphaButtonTest, WithoutAMoreGamesPageThereIsNoButton) {
    gametest::writePicture(_dir / "moregame0.png", 40, 40, shape);
    SystemFunctionManager::destroyInstance();
    EXPECT_EQ(MoreGameBtn::create(), nullptr);
    SystemFunctionManager::install(new SystemFunctionManager_Desktop());
    EXPECT_EQ(MoreGameBtn::create(), nullptr);
    gametest::MoreGamesHost::install();
    EXPECT_NE(MoreGameBtn::create(), nullptr);
    SystemFunctionManager::destroyInstance();
}

TEST_F(AlphaButtonTest, MoreGameButtonPlaysItsFramesForwardBackAndRests) {
    gametest::MoreGamesHost::install();
    for (int i = 0; i < 4; ++i)
        gametest::writePicture(_dir / ("moregame" + std::to_string(i) + ".png"), 40, 40, shape);
    MoreGameBtn* b = MoreGameBtn::create();
    ASSERT_NE(b, nullptr);
    _scene->addChild(b);
    struct At {
        double seconds;  // since the start
        const char* picture;
    };
    const std::vector<At> timeline = {
        {0.05, "moregame0.png"}, {0.15, "moregame1.png"}, {0.35, "moregame3.png"},
        {0.45, "moregame3.png"}, {0.75, "moregame0.png"}, {2.5, "moregame0.png"},
        {2.95, "moregame1.png"},  // the second round, after the 2 s rest
    };
    double now = 0;
    for (const At& at : timeline) {
        h().step(std::llround((at.seconds - now) * 60));
        now = at.seconds;
        EXPECT_EQ(b->getPictureName(), at.picture) << at.seconds << " s";
    }
    SystemFunctionManager::destroyInstance();
}
