// The dress-up screen: the rail one frame after the first resume, the next button after
// the first garment, the accessory bar, the category choice, the two next presses.
#include "Autoplay.h"
#include "BaseDressLayer.h"
#include "MapLayer.h"
#include "GameControl.h"
#include "Human.h"
#include "Man.h"
#include "dress_fixtures.h"
#include "scene_dump.h"
#include "framework/GameScene.h"
#include "framework/WeddingStepHost.h"
#include "framework/SoundPlayer.h"
#include "widgets/ClothesRail.h"
#include "widgets/ItemCategory.h"
#include "widgets/ItemList.h"
#include "widgets/AlphaButton.h"

using lace::Vec2;

namespace {

// Drives the dress-up screen as a player would: openDressUp enters it through the map, tapGarment
// dresses the figure from the rail, and the next button leads first to the accessories and then
// back to the map. The accessors look the screen up again at each call, so they follow the host's
// current step.
class DressLayerTest : public gametest::AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        // SoundPlayer is a singleton that outlasts a single test, so the music is set only when
        // there is none yet.
        if (!SoundPlayer::getInstance().getBgMusic()) SoundPlayer::getInstance().setMusic();
    }
    // The map of a game whose figure is made, then the dress house.
    void openDressUp(int human) {
        GameData::setGameData("dress_key", true);
        GameData::setHuman(human);
        // The picture is saved for the selected figure, so this has to follow setHuman.
        GameData::saveHumanPicture();
        GameData::setGameStep(GameStep::MadeUp);
        GameScene* scene = GameScene::create();
        host = WeddingStepHost::create();
        scene->setOper(host);
        GameControl::getInstance().changeScene(scene);
        h().step(2);
        auto* map = dynamic_cast<MapLayer*>(host->getCurrentStep());
        ASSERT_NE(map, nullptr);
        auto p = Autoplay::pressPoint(static_cast<Button*>(map->getMap()->getChildByTag(4)));
        ASSERT_TRUE(p.has_value());
        h().tapScene(*p);
        // The screen is already current right after the tap, with no further frame run. The rail
        // test depends on that, as it looks at the screen before its first frame.
        ASSERT_NE(dress(), nullptr);
    }
    // Null whenever the host shows some other step, such as the map.
    BaseDressLayer* dress() const { return dynamic_cast<BaseDressLayer*>(host->getCurrentStep()); }
    Button* next() const { return static_cast<Button*>(dress()->getChildByTag(99)); }
    bool inputOn() const {
        return lace::Director::getInstance()->getEventDispatcher()->isEnabled();
    }
    // front lists the buttons that may lie over b. The press point is chosen clear of them, and
    // the test fails if no such point exists.
    void tapButton(Button* b, const std::vector<AlphaButton*>& front = {}) {
        auto p = Autoplay::pressPoint(b, front);
        ASSERT_TRUE(p.has_value());
        h().tapScene(*p);
    }
    // Garment i of the rail where no garment in front of it is drawn.
    void tapGarment(int i) {
        // Garments overlap, and the drawing order depends on the figure: for a bride the later
        // ones lie in front, for a groom the earlier ones. With three garments and i = 1, a
        // bride's press has to avoid garment 2 and a groom's garment 0.
        const auto& all = dress()->getClothList()->getButtons();
        std::vector<AlphaButton*> front;
        for (int j = 0; j < static_cast<int>(all.size()); ++j)
            if (GameData::isBride() ? j > i : j < i)
                front.push_back(static_cast<AlphaButton*>(all[j].get()));
        tapButton(all[i].get(), front);
    }
    // Null until the first press of next has brought the bar in.
    ItemList* bar() const {
        return dynamic_cast<ItemList*>(dress()->getChildByTag(BaseDressLayer::kCategoryBar));
    }

    WeddingStepHost* host = nullptr;
};

TEST_F(DressLayerTest, TheRailArrivesAFrameAfterTheFirstResumeWithInputOff) {
    openDressUp(0);
    BaseDressLayer* d = dress();
    EXPECT_EQ(d->getClothList(), nullptr);
    h().step();
    ASSERT_NE(d->getClothList(), nullptr);
    EXPECT_EQ(d->getClothList()->getTag(), 1);
    EXPECT_EQ(d->getClothList()->getLocalZOrder(), -1);
    EXPECT_FALSE(inputOn());
    // Input stays off while the rail slides in and has to be back on within 0.6 seconds; a test
    // that taps a garment has to wait this out first.
    h().wait(0.6);
    EXPECT_TRUE(inputOn());
    EXPECT_FALSE(next()->isVisible());
    EXPECT_FALSE(next()->isEnable());

    d->becomeCurrent();  // a second time does nothing
    h().step(2);
    EXPECT_TRUE(inputOn());
    // A repeated becomeCurrent must not build a second rail or stick, so both are counted among
    // the children.
    int rails = 0, sticks = 0;
    for (lace::Node* c : d->getChildren()) {
        rails += dynamic_cast<ClothesRail*>(c) != nullptr;
        auto* s = dynamic_cast<lace::Sprite*>(c);
        // The null check comes first, because children that are not sprites leave s null.
        sticks += s && s->getPictureName() == "stick.png";
    }
    EXPECT_EQ(rails, 1);
    EXPECT_EQ(sticks, 1);
}

TEST_F(DressLayerTest, AGarmentShowsTheNextButtonAndDressesTheFigure) {
    openDressUp(1);
    h().wait(0.7);
    // Drops the sounds of opening the screen, so that the count below covers the garment alone.
    sounds.clear();
    tapGarment(1);
    EXPECT_EQ(countSounds("effect.play add.mp3"), 1);
    EXPECT_TRUE(next()->isVisible());
    EXPECT_TRUE(next()->isEnable());
    ASSERT_NE(dress()->getFigure()->getCloth(), nullptr);
    EXPECT_EQ(dress()->getFigure()->getCloth()->getPictureName(), "dress1.png");
    tapGarment(0);  // worn from the hanger-cut series
    EXPECT_EQ(dress()->getFigure()->getCloth()->getPictureName(), "dress0_h.png");
}

// The two presses of one button do different things: the first swaps the rail for the accessory
// bar, the second saves the figure's picture, moves the game step on and returns to the map.
TEST_F(DressLayerTest, TheFirstNextBringsTheAccessoriesAndTheSecondReturnsToTheMap) {
    openDressUp(0);
    h().wait(0.7);
    tapGarment(1);
    sounds.clear();
    tapButton(next());
    EXPECT_TRUE(dress()->isNextPressed());
    EXPECT_EQ(countSounds("effect.play next.mp3"), 1);
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(bar()->getLocalZOrder(), 5);
    EXPECT_TRUE(dress()->getTable()->isVisible());
    EXPECT_FALSE(dress()->getItemFrame()->isVisible());
    std::vector<std::string> icons;
    for (const auto& b : bar()->getButtons())
        icons.push_back(b->getPictureName());
    EXPECT_EQ(icons, (std::vector<std::string>{"icon_hair0.png", "icon_veil.png", "icon_glove.png",
                                               "icon_necklace.png"}));
    EXPECT_FALSE(inputOn());  // the rail is leaving
    h().wait(0.6);
    EXPECT_TRUE(inputOn());
    // Once the rail has slid out it is removed from the screen, not just hidden.
    EXPECT_EQ(dress()->getChildByTag(BaseDressLayer::kClothList), nullptr);
    EXPECT_EQ(bar()->getContainer()->getPosition(), Vec2(0, 0));

    tapButton(next());
    h().step();
    EXPECT_NE(dynamic_cast<MapLayer*>(host->getCurrentStep()), nullptr);
    // Finishing the figure moves the game from MadeUp to Dressed and opens the next house through
    // cake_key.
    EXPECT_EQ(GameData::getGameStep(), GameStep::Dressed);
    EXPECT_TRUE(GameData::getGameData("cake_key"));
    EXPECT_TRUE(GameData::hasMadeBride());
    auto* data = lace::FileUtils::getInstance();
    lace::RefPtr<lace::Image> image = lace::adopt(new lace::Image());
    ASSERT_TRUE(image->initWithImageFile(data->getWritablePath() + "womanCache.png"));
    EXPECT_EQ(image->getWidth(), 637);
    EXPECT_EQ(image->getHeight(), 913);
}

TEST_F(DressLayerTest, ChoosingCategoriesRaisesTheChosenOneAndReusesTheItemList) {
    openDressUp(0);
    h().wait(0.7);
    tapGarment(0);
    tapButton(next());
    h().wait(0.6);
    // The resting height of the icons, taken before any is chosen; a chosen icon stands 25 above
    // it.
    const float base = bar()->getButtons()[0]->getPositionY();
    sounds.clear();
    tapButton(bar()->getButtons()[2].get());
    ItemList* list = dress()->getItemList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getTag(), 3);
    EXPECT_EQ(list->getLocalZOrder(), 4);
    EXPECT_TRUE(dress()->getItemFrame()->isVisible());
    // For the bride the category is the button index plus one: index 2 gives 3, index 0 gives 1.
    EXPECT_EQ(ItemCategory::getInstance().getCurrentCategory(), 3);
    tapButton(bar()->getButtons()[0].get());
    tapButton(bar()->getButtons()[0].get());
    // Three presses but two sounds since the clear: pressing the category that is already chosen
    // is silent.
    EXPECT_EQ(countSounds("effect.play select.mp3"), 2);
    EXPECT_EQ(bar()->getButtons()[2]->getPositionY(), base);
    EXPECT_EQ(bar()->getButtons()[0]->getPositionY(), base + 25);
    // The list object is kept and refilled when the category changes, so the pointer taken earlier
    // is still good.
    EXPECT_EQ(dress()->getItemList(), list);
    EXPECT_EQ(ItemCategory::getInstance().getCurrentCategory(), 1);
    EXPECT_EQ(list->getButtons().size(), 14u);

    h().step();
    sounds.clear();
    tapButton(list->getButtons().back().get());  // the top item, index 0
    EXPECT_EQ(countSounds("effect.play add.mp3"), 1);
    EXPECT_EQ(dress()->getFigure()->getHair()->getPictureName(), "famale_hair/f_hair0_0.png");
}

TEST_F(DressLayerTest, TheGroomsFourthCategoryIsShoes) {
    openDressUp(2);
    h().wait(0.7);
    tapGarment(0);
    auto* groom = dynamic_cast<Man*>(dress()->getFigure());
    ASSERT_NE(groom, nullptr);
    EXPECT_EQ(groom->getNeck()->getPictureName(), "necktie0.png");
    tapButton(next());
    h().wait(0.6);
    tapButton(bar()->getButtons()[3].get());
    // The groom's categories have numbers of their own: his index 3 is 9, not the 4 that the
    // bride's numbering would give.
    EXPECT_EQ(ItemCategory::getInstance().getCurrentCategory(), 9);
    ItemList* list = dress()->getItemList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getButtons().size(), 5u);
    h().step();
    // The last button in the list is item 0, hence shoes0.png.
    tapButton(list->getButtons().back().get());
    ASSERT_NE(groom->getShoes(), nullptr);
    EXPECT_EQ(groom->getShoes()->getPictureName(), "shoes/shoes0.png");
}

// The screen on every shape a phone or tablet has: every hair style the figure can wear shows
// whole, the figure stands on the floor just above the table of the category bar (not over
// a third of empty floor), and the next button is clear of the item list.
class DressOnEveryShape : public DressLayerTest,
                          public ::testing::WithParamInterface<lace::Size> {
protected:
    // The frame size has to be chosen before the base class builds its configuration.
    lace::test::Harness::Config config() override {
        useFrame(GetParam());
        return DressLayerTest::config();
    }
    static lace::Rect shown(lace::Sprite* s) { return gametest::shownOnScreen(s); }
    // The bounding box is in the parent's coordinates, so both corners go through the parent's
    // transform. Two corners are enough for moves and scaling, but not for a rotated parent.
    static lace::Rect onScreen(lace::Node* n) {
        const lace::Rect box = n->getBoundingBox();
        const Vec2 a = n->getParent()->convertToWorldSpace(box.origin);
        const Vec2 b = n->getParent()->convertToWorldSpace(
            Vec2(box.getMaxX(), box.getMaxY()));
        return lace::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
    }
};

TEST_P(DressOnEveryShape, TheFigureShowsWholeAboveTheBarAndNextIsClearOfTheList) {
    const lace::Rect visible = gametest::SceneDump::visibleArea();
    // One bride and one groom, since their hair styles, drawing order and categories differ.
    for (int human : {0, 2}) {
        SCOPED_TRACE(human);
        // The second round has to start from a new game, without the first figure's progress.
        GameData::clearData();
        openDressUp(human);
        h().wait(0.7);
        tapGarment(1);
        tapButton(next());
        h().wait(0.7);
        // The item list appears only once a category is chosen; the first category is hair.
        tapButton(bar()->getButtons()[0].get());
        h().wait(0.3);
        ASSERT_NE(dress()->getItemList(), nullptr);
        const lace::Rect list = onScreen(dress()->getItemList());
        const lace::Rect nextBox = onScreen(next());
        EXPECT_FALSE(list.intersectsRect(nextBox))
            << "next " << gametest::SceneDump::text(nextBox) << ", list "
            << gametest::SceneDump::text(list);
        // The table the category bar stands on.
        const lace::Rect table = onScreen(dress()->getTable());
        Human* figure = dress()->getFigure();
        // Each hair style in turn: the tallest reach nearest the top edge.
        const int styles = GameData::isBride() ? 13 : 10;
        for (int k = 0; k < styles; ++k) {
            // Set directly on the figure, so a style is measured without scrolling the list to
            // reach it.
            figure->changeHair(k);
            lace::Sprite* hair = figure->getHair();
            ASSERT_NE(hair, nullptr);
            const lace::Rect top = shown(hair);
            // At least 10 units must remain between the top of the hair and the edge of the
            // visible area.
            EXPECT_LE(top.getMaxY(), visible.getMaxY() - 10)
                << "hair " << k << " shows up to " << top.getMaxY() << " of "
                << visible.getMaxY();
        }
        // The feet may not dip below the table's top, and the gap above it is limited to one and a
        // half table heights: a table 100 high allows at most 150.
        const lace::Rect body = shown(figure->getBody());
        EXPECT_GE(body.getMinY(), table.getMaxY())
            << "the feet at " << body.getMinY() << ", the table up to " << table.getMaxY();
        // Not much more empty floor under the feet than the table is high.
        EXPECT_LE(body.getMinY() - table.getMaxY(), 1.5f * table.size.height)
            << "the feet at " << body.getMinY() << " far above the table, up to "
            << table.getMaxY();
        // Takes the old host out of the scene before the next round builds its own.
        host->removeFromParent();
        h().step();
    }
}

GAMETEST_ON_EVERY_SHAPE(DressOnEveryShape);

}  // namespace
