// The clothes rail: garment layout, the slide in and out with input off, and the
// overlapping alpha-tested garments asked front first.
#include <filesystem>

#include "dress_fixtures.h"
#include "widgets/ClothesRail.h"
#include "widgets/ItemCategory.h"
#include "widgets/AlphaButton.h"

using lace::Vec2;

namespace {

// Stand-in garments whose shapes the tests know: every dress is opaque but for a clear
// band 220..280 from its left edge; every suit has a clear hole round its centre, partly
// filled by the 40 x 40 tie drawn behind it.
class ClothListTest : public gametest::AssetFixture {
protected:
    void SetUp() override {
        std::filesystem::create_directories(_dir / "rail");
        // Set before the base SetUp runs, while the pictures are written after it; they need only
        // exist by the time a test builds its rail.
        extraSearchPaths = {_dir / "rail"};
        gametest::AssetFixture::SetUp();
        char name[32];
        for (int i = 0; i <= 10; ++i) {
            std::snprintf(name, sizeof name, "rail/dress%d.png", i);
            gametest::writePicture(_dir / name, dressWidth(i), 700, [](int x, int) {
                return x >= 220 && x < 280 ? lace::Color4B(0, 0, 0, 0)
                                           : lace::Color4B(240, 240, 250, 255);
            });
        }
        for (int i = 0; i <= 9; ++i) {
            std::snprintf(name, sizeof name, "rail/suit%d.png", i);
            gametest::writePicture(_dir / name, 300, 600, [](int x, int y) {
                // The hole is centred in the 300 x 600 picture, so it covers the same place
                // whether y is counted from the top or the bottom.
                bool hole = x >= 110 && x < 190 && y >= 260 && y < 340;
                return hole ? lace::Color4B(0, 0, 0, 0) : lace::Color4B(40, 40, 60, 255);
            });
        }
        gametest::writeSolid(_dir / "rail/necktie0.png", 40, 40, lace::Color4B(200, 0, 0, 255));
        gametest::writeSolid(_dir / "rail/hanger.png", 40, 40);
    }
    // Each dress has its own width, 600 to 700, so a layout that stepped by one fixed width would
    // fail the position checks.
    static int dressWidth(int i) { return 600 + 10 * i; }

    // Builds the rail for one human and puts it in the scene, where its slide in begins. Humans 0
    // and 1 get dresses here, 2 and 3 suits. ASSERT macros cannot be used in a function that
    // returns a value, so a failed create gives null and each test asserts on it.
    ClothesRail* addRail(int human) {
        GameData::setHuman(human);
        ClothesRail* rail = ClothesRail::create(580, 763);
        EXPECT_NE(rail, nullptr);
        if (!rail) return nullptr;
        rail->setAnchorPoint(Vec2(0, 0));
        rail->setPosition(128, 200);
        rail->click = [this](Button*, int index, ItemList*) { chosen.push_back(index); };
        _scene->addChild(rail);
        return rail;
    }
    bool inputOn() const {
        return lace::Director::getInstance()->getEventDispatcher()->isEnabled();
    }
    // The scene point of a point of the content.
    static Vec2 contentPoint(ClothesRail* rail, Vec2 p) {
        // Uses the container's position at the moment of the call, so a point must be worked out
        // again after the content has moved.
        return rail->getContainer()->convertToWorldSpace(p);
    }
    std::vector<int> chosen;
};

TEST_F(ClothListTest, BrideDressesOverlapBy450FromMinus80) {
    ClothesRail* rail = addRail(1);
    ASSERT_NE(rail, nullptr);
    EXPECT_EQ(ItemCategory::getInstance().getCurrentCategory(), 0);
    const auto& dresses = rail->getButtons();
    ASSERT_EQ(dresses.size(), 11u);
    // x follows the expected left edge: each dress starts 450 before the right edge of the one
    // before it, giving -80, 70, 230, 400 and so on up to 1870.
    float x = -80, sum = 0;
    for (int i = 0; i <= 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dresses[i]->getTag(), i);
        EXPECT_EQ(dresses[i]->getPosition(), Vec2(x, 0));
        // All dresses share one z order, so the later dress lies in front where two overlap.
        EXPECT_EQ(dresses[i]->getLocalZOrder(), 1);
        EXPECT_EQ(dresses[i]->getParent(), rail->getContainer());
        x += dressWidth(i) - 450;
        sum += dressWidth(i);
    }
    // With widths summing to 7150 this is -80 + 7150 - 4950 + 350 = 2470, which is 100 short of
    // the last dress's right edge at 2570.
    EXPECT_FLOAT_EQ(rail->getContentSize().width, -80 + sum - 11 * 450 + dressWidth(10) / 2.0f);
    EXPECT_EQ(rail->getContentSize().height, 763);
    int hangers = 0;
    for (lace::Node* c : rail->getContainer()->getChildren()) {
        auto* s = dynamic_cast<lace::Sprite*>(c);
        if (s && s->getPictureName() == "hanger.png") {
            ++hangers;
            EXPECT_EQ(s->getLocalZOrder(), 0);
            EXPECT_EQ(s->getAnchorPoint(), Vec2(0.45f, 0.9f));
            EXPECT_EQ(s->getPositionY(), 763 - 26);
        }
    }
    EXPECT_EQ(hangers, 11);
}

TEST_F(ClothListTest, GroomSuitsStartAt120WithATieBehindEach) {
    ClothesRail* rail = addRail(2);
    ASSERT_NE(rail, nullptr);
    EXPECT_EQ(ItemCategory::getInstance().getCurrentCategory(), 5);
    const auto& suits = rail->getButtons();
    ASSERT_EQ(suits.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // The step of 221 is the suit width of 300 less an overlap of 79.
        EXPECT_EQ(suits[i]->getPosition(), Vec2(120 + 221.0f * i, 25));
        // The order falls from 10 to 1, so here the earlier suit is in front, the reverse of the
        // dresses.
        EXPECT_EQ(suits[i]->getLocalZOrder(), 10 - i);
        auto* tb = dynamic_cast<AlphaButton*>(suits[i].get());
        ASSERT_NE(tb, nullptr);
        ASSERT_EQ(tb->getExtraSprites().size(), 1u);
        lace::Sprite* tie = tb->getExtraSprites()[0].get();
        EXPECT_EQ(tie->getParent(), tb);
        EXPECT_EQ(tie->getLocalZOrder(), -1);
        EXPECT_EQ(tie->getPosition(), Vec2(150, 300));
    }
    // 120 + 3000 - 790 + 100 = 2430; the last suit ends at 2409.
    EXPECT_FLOAT_EQ(rail->getContentSize().width, 120 + 10 * 300 - 10 * 79 + 100);
}

TEST_F(ClothListTest, InputIsOffWhileTheRailSlidesInAndOut) {
    ClothesRail* rail = addRail(0);
    ASSERT_NE(rail, nullptr);
    // Before the first step the container stands a full content width to the left, so the slide
    // starts with nothing in view.
    EXPECT_EQ(rail->getContainer()->getPositionX(), -rail->getContentSize().width);
    h().step();
    EXPECT_FALSE(inputOn());
    // Input is still off after 27 steps and must be back after 35. The other tests step 40 before
    // they touch the rail, so the slide is over by then.
    h().step(26);
    EXPECT_FALSE(inputOn());
    h().step(8);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(rail->getContainer()->getPosition(), Vec2(0, 0));

    // The rail leaves its parent when the slide out ends; this reference keeps it alive for the
    // checks after that and is given back by the release at the end.
    rail->retain();
    rail->endView();
    h().step();
    EXPECT_FALSE(inputOn());
    h().step(26);
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(rail->getParent(), _scene);
    h().step(8);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(rail->getParent(), nullptr);
    EXPECT_EQ(rail->getContainer()->getPositionX(), -rail->getContentSize().width);
    rail->release();
}

TEST_F(ClothListTest, AClearPartOfTheFrontDressSelectsTheDressBehind) {
    ClothesRail* rail = addRail(0);
    ASSERT_NE(rail, nullptr);
    h().step(40);
    // Dress 10 stands at 1870 in the content, in front of dress 9 (1630 .. 2320).
    rail->setContentOffset(Vec2(-1800, 0));
    h().step();
    // Content x 1970 is opaque on both dresses, 100 into dress 10 and 340 into dress 9, so the
    // front one must win.
    h().tapScene(contentPoint(rail, Vec2(1870 + 100, 350)));
    EXPECT_EQ(chosen, std::vector<int>{10});
    // Content x 2120 is in dress 10's clear band but 490 into dress 9, which is opaque there.
    // Dress 8 ends at 2080 and cannot answer.
    h().tapScene(contentPoint(rail, Vec2(1870 + 250, 350)));
    EXPECT_EQ(chosen, (std::vector<int>{10, 9}));
}

TEST_F(ClothListTest, TheTieCountsForTheSuit) {
    ClothesRail* rail = addRail(3);
    ASSERT_NE(rail, nullptr);
    h().step(40);
    rail->setContentOffset(Vec2(-700, 0));
    h().step();
    // Suit 3 spans 783 to 1083. Suit 2 ends at 862 and suit 4 starts at 1004, so taps at 120 and
    // 150 from its left edge meet suit 3 alone, while one at 50 is also 271 into suit 2.
    const float x3 = 120 + 3 * 221;
    // In the suit's hole but off the tie: no garment there.
    h().tapScene(contentPoint(rail, Vec2(x3 + 120, 25 + 300)));
    EXPECT_TRUE(chosen.empty());
    // On the tie, where the suit picture itself is clear.
    h().tapScene(contentPoint(rail, Vec2(x3 + 150, 25 + 300)));
    EXPECT_EQ(chosen, std::vector<int>{3});
    // Where suit 2 overlaps it, the suit in front (2) wins.
    h().tapScene(contentPoint(rail, Vec2(x3 + 50, 25 + 100)));
    EXPECT_EQ(chosen, (std::vector<int>{3, 2}));
    // On the suit's cloth.
    h().tapScene(contentPoint(rail, Vec2(x3 + 150, 25 + 100)));
    EXPECT_EQ(chosen, (std::vector<int>{3, 2, 3}));
}

TEST_F(ClothListTest, ADragThatScrollsTheRailSelectsNothing) {
    ClothesRail* rail = addRail(0);
    ASSERT_NE(rail, nullptr);
    h().step(40);
    // This point is opaque cloth, 30 into dress 1, so a plain tap here would select; only the drag
    // can keep the list empty. It is taken once, so the moves are measured in the scene and not
    // from the scrolling content.
    Vec2 start = contentPoint(rail, Vec2(100, 350));
    h().downScene(start);
    // Ten moves of 8 to the left, 80 in all, with the release at the last point reached.
    for (int i = 1; i <= 10; ++i)
        h().moveScene(start - Vec2(8.0f * i, 0));
    h().step(10);
    h().upScene(start - Vec2(80, 0));
    EXPECT_TRUE(chosen.empty());
    EXPECT_NE(rail->getContentOffset(), Vec2(0, 0));
}

}  // namespace
