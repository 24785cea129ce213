// The wedding map: houses from the stored keys, the hopping figure, the three dialogs and
// the march into the church.
#include "Autoplay.h"
#include "BaseDressLayer.h"
#include "CouplePicker.h"
#include "MapLayer.h"
#include "GameControl.h"
#include "MainMenuLayer.h"
#include "ManMakeUpLayer.h"
#include "CeremonyLayer.h"
#include "WomanMakeUpLayer.h"
#include "dress_fixtures.h"
#include "scene_dump.h"
#include "framework/GameScene.h"
#include "framework/VisibleRect.h"
#include "framework/Dialog.h"
#include "framework/WeddingStepHost.h"
#include "widgets/Button.h"

using lace::Vec2;

namespace {

// Drives the map through taps and the back key and checks what follows in the host, the stored
// game and the node tree. A test first writes keys, made figures and the game step, then opens the
// map, which takes its houses, figure, popup or march from them. Houses and the hopping figure are
// found by tag under the map node, the couple popup among the map layer's children, and dialogs
// and the step on show through the host. These are looked up afresh on each call, because an
// answer or a tap may have replaced them.
class MapTest : public gametest::AssetFixture {
protected:
    // Keys, made figures and the game step have to be stored before this call, as the map is set
    // up from them when it opens.
    void startGame() {
        GameScene* scene = GameScene::create();
        host = WeddingStepHost::create();
        scene->setOper(host);
        GameControl::getInstance().changeScene(scene);
        h().step(2);
    }
    MapLayer* map() const { return dynamic_cast<MapLayer*>(host->getCurrentStep()); }
    // Null when the map is not the current step or when the tagged child is not a button.
    Button* houseOf(int tag) const {
        return map() ? dynamic_cast<Button*>(map()->getMap()->getChildByTag(tag)) : nullptr;
    }
    // Collected in tag order, so a result compares directly with a list such as {1, 4, 5}. A house
    // that is missing altogether looks the same here as a closed one.
    std::vector<int> enabledHouses() const {
        std::vector<int> v;
        for (int tag = 1; tag <= 5; ++tag)
            if (houseOf(tag) && houseOf(tag)->isEnable()) v.push_back(tag);
        return v;
    }
    lace::Node* hopper() const { return map() ? map()->getMap()->getChildByTag(6) : nullptr; }
    CouplePicker* popup() const {
        if (!map()) return nullptr;
        for (lace::Node* c : map()->getChildren())
            if (auto* p = dynamic_cast<CouplePicker*>(c)) return p;
        return nullptr;
    }
    // Dialogs hang on the host and not on the map, so one can be found even after the map has been
    // replaced.
    Dialog* dialog() const {
        for (lace::Node* c : host->getChildren())
            if (auto* d = dynamic_cast<Dialog*>(c)) return d;
        return nullptr;
    }
    // Taps a button where a finger would hit it (houses are alpha-tested).
    void press(Button* b) {
        // A failed ASSERT leaves this helper but not the test that called it, which goes on with
        // its next line.
        ASSERT_NE(b, nullptr);
        auto p = Autoplay::pressPoint(b);
        ASSERT_TRUE(p.has_value()) << b->getPictureName();
        h().tapScene(*p);
    }
    // The popup must be open. A tag it does not offer gives a null button, which press() reports
    // as a failure.
    void chooseFigure(int tag) {
        CouplePicker* p = popup();
        ASSERT_NE(p, nullptr);
        press(dynamic_cast<Button*>(p->getButtonLayer()->getChildByTag(tag)));
        h().step();
    }
    // Button 0 is yes, any other value no. The second wait runs the frames in which the dialog
    // goes and its answer takes effect, so callers count their own waits from 0.3 s after the tap.
    void answer(int button) {
        h().wait(0.3);
        Dialog* d = dialog();
        ASSERT_NE(d, nullptr);
        press(button == 0 ? d->getBtnYes() : d->getBtnNo());
        h().wait(0.3);
    }
    CeremonyLayer* ceremony() const { return dynamic_cast<CeremonyLayer*>(host->getCurrentStep()); }
    // The figure hops in place above its spot.
    void expectHopsAt(Vec2 at) {
        ASSERT_NE(hopper(), nullptr);
        EXPECT_EQ(hopper()->getPositionX(), at.x);
        // Frames have run since the map opened, so the hop may be at any height: for the spot
        // (656, 359) y may lie from 359 to 389, while x has to match exactly.
        EXPECT_GE(hopper()->getPositionY(), at.y);
        EXPECT_LE(hopper()->getPositionY(), at.y + 30);
    }
    // The picture is saved for the figure chosen just before, so the two calls must keep this
    // order. Figure 0 counts as a bride made and figure 2 as a groom; making both takes two calls.
    static void make(int human) {
        GameData::setHuman(human);
        GameData::saveHumanPicture();
    }
    bool inputOn() const {
        return lace::Director::getInstance()->getEventDispatcher()->isEnabled();
    }

    void liftOnTheHouseAfterTheStartOverQuestion(bool backAgain);

    WeddingStepHost* host = nullptr;
};

TEST_F(MapTest, ANewGameOpensTheCouplePopupAndTheFirstChoiceSavesADefaultPicture) {
    startGame();
    ASSERT_NE(map(), nullptr);
    ASSERT_NE(popup(), nullptr);
    // Until somebody is chosen all houses are shut and no figure hops, so the popup is the one way
    // on.
    EXPECT_TRUE(enabledHouses().empty());
    EXPECT_EQ(hopper(), nullptr);
    chooseFigure(1);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(GameData::getHuman(), 1);
    EXPECT_TRUE(GameData::hasMadeBride());
    EXPECT_TRUE(lace::FileUtils::getInstance()->isFileExist(
        lace::FileUtils::getInstance()->getWritablePath() + "womanCache.png"));
    EXPECT_EQ(enabledHouses(), std::vector<int>{5});
    ASSERT_NE(hopper(), nullptr);
    EXPECT_EQ(static_cast<lace::Sprite*>(hopper())->getPictureName(), "s_human1.png");
    expectHopsAt(Vec2(656, 359));
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(MapTest, HousesOpenFromTheStoredKeysInEveryLaterGame) {
    // Each case holds the keys of the one before it plus its own. Stored keys carry over from case
    // to case, so a case with fewer keys placed later would find too many houses open.
    struct Case {
        const char* name;
        std::vector<const char*> keys;
        std::vector<int> open;
    };
    const std::vector<Case> cases = {
        {"first game", {}, {5}},
        {"after makeup", {"dress_key"}, {4, 5}},
        {"after dress-up", {"dress_key", "cake_key"}, {1, 4, 5}},
        {"after the cake", {"dress_key", "cake_key", "card_key"}, {1, 2, 4, 5}},
        {"second game", {"dress_key", "cake_key", "card_key", "church_key"}, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* k : c.keys)
            GameData::setGameData(k, true);
        // Clears the made figures, so the popup comes again, but leaves the house keys just
        // written. That is what keeps houses open in a later game.
        GameData::clearData();
        startGame();
        chooseFigure(0);
        EXPECT_EQ(enabledHouses(), c.open);
        // Whatever is open, a new game's figure points at the makeup house.
        expectHopsAt(Vec2(656, 359));
    }
}

TEST_F(MapTest, TheHoppingFigureStandsByTheHouseToVisitNext) {
    struct Case {
        GameStep step;
        Vec2 at;
    };
    // The last case casts a number that belongs to none of the named steps used here; it shares
    // the spot of CardDone. Step 3 is Dressed and step 2 is CardDone.
    const Case cases[] = {{GameStep::MadeUp, {314, 183}},   {GameStep::CardDone, {360, 888}},
                          {GameStep::Dressed, {80, 293}},   {GameStep::CakeDone, {395, 573}},
                          {GameStep::Married, {656, 359}},  {static_cast<GameStep>(5), {360, 888}}};
    make(0);  // only the bride: step 3 does not march
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        GameData::setGameStep(c.step);
        // The layer is not put in a scene and no frame runs, so the hop has not moved the figure
        // and its position can be compared exactly. The one running action expected below is the
        // hop itself.
        MapLayer* step = MapLayer::create();
        ASSERT_NE(step, nullptr);
        lace::Node* fig = step->getMap()->getChildByTag(6);
        ASSERT_NE(fig, nullptr);
        EXPECT_EQ(fig->getPosition(), c.at);
        EXPECT_EQ(fig->getLocalZOrder(), 10);
        EXPECT_EQ(fig->getNumberOfRunningActions(), 1u);
    }
}

TEST_F(MapTest, AfterAWeddingTheLightTurnsBehindTheChurch) {
    for (bool held : {false, true}) {
        SCOPED_TRACE(held);
        // The march test below finds this key set once the ceremony is on, so here it stands for a
        // wedding already held. It is written in both passes, so neither depends on what was
        // stored before.
        GameData::setGameData("share_key", held);
        GameData::setGameStep(GameStep::MadeUp);
        MapLayer* step = MapLayer::create();
        // Counted over all the children, so a second light would fail as well as a missing one.
        int lights = 0;
        for (lace::Node* c : step->getMap()->getChildren()) {
            auto* s = dynamic_cast<lace::Sprite*>(c);
            if (s && s->getPictureName() == "light-test.png") {
                ++lights;
                EXPECT_EQ(s->getPosition(), Vec2(206, 853 + 56));
                EXPECT_EQ(s->getLocalZOrder(), 0);
            }
        }
        EXPECT_EQ(lights, held ? 1 : 0);
    }
}

TEST_F(MapTest, BackKeyAsksToStartOverAndBackAgainOnlyClosesTheQuestion) {
    make(0);
    GameData::setGameStep(GameStep::MadeUp);
    startGame();
    h().keyBack();
    Dialog* d = dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getTag(), 9);
    h().wait(0.3);
    h().keyBack();
    // Time for the closing dialog to leave the host; the checks after it show that the second back
    // was not taken as a yes, since the bride and the host are still there.
    h().wait(0.3);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_NE(map(), nullptr);
    EXPECT_TRUE(GameData::hasMadeBride());
    EXPECT_EQ(GameControl::getInstance().getStepHost(), host);
}

// A finger already down on a house when the start-over question opens belongs to the
// map under the question: lifting it opens nothing, and the question answers the map that
// is still there, closed by a second back before the lift or by its no button after.
void MapTest::liftOnTheHouseAfterTheStartOverQuestion(bool backAgain) {
    make(0);
    GameData::setGameStep(GameStep::MadeUp);
    startGame();
    // Kept to compare by address at the end: a new map opened in place of this one would look the
    // same but fail.
    MapLayer* before = map();
    ASSERT_NE(before, nullptr);
    const auto at = Autoplay::pressPoint(houseOf(MapLayer::kMakeup));
    ASSERT_TRUE(at.has_value());
    // The finger must go down before the back key. Once the question is open, a new touch would be
    // a different case from a press the map has already begun to follow.
    h().downScene(*at);
    h().keyBack();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getTag(), MapLayer::kStartOverDialog);
    // The second back comes with no wait between, so the finger is lifted while the question has
    // just been told to close.
    if (backAgain) h().keyBack();
    h().upScene(*at);
    if (backAgain) {
        h().wait(0.5);
    } else {
        h().step(2);
        answer(1);
    }
    EXPECT_EQ(dialog(), nullptr);
    ASSERT_EQ(map(), before);
    // A change of screen can wait as a pending step while the map is still current, so the map
    // being the same would not be enough.
    EXPECT_EQ(host->getPendingStep(), nullptr);
    // White is the untinted colour: the interrupted press has left no tint on the house.
    EXPECT_EQ(houseOf(MapLayer::kMakeup)->getColor(), lace::Color3B::WHITE);
    EXPECT_TRUE(GameData::hasMadeBride());
    // The map still takes a new tap on the house.
    press(houseOf(MapLayer::kMakeup));
    EXPECT_NE(dynamic_cast<WomanMakeUpLayer*>(host->getCurrentStep()), nullptr);
}

TEST_F(MapTest, AFingerLiftedOnAHouseAfterTheStartOverQuestionClosedOpensNothing) {
    liftOnTheHouseAfterTheStartOverQuestion(true);
}

TEST_F(MapTest, AFingerLiftedOnAHouseUnderTheStartOverQuestionOpensNothing) {
    liftOnTheHouseAfterTheStartOverQuestion(false);
}

// The swap lets the map go when the frame ends, and its pictures go with it; what the
// dress-up screen and the host show stays.
TEST_F(MapTest, TheMapsPicturesLeaveTheCacheOnceTheDressUpScreenIsOn) {
    make(0);
    GameData::setGameData("dress_key", true);
    GameData::setGameStep(GameStep::MadeUp);
    startGame();
    lace::FileUtils* files = lace::FileUtils::getInstance();
    // Textures are kept under their full path, so the short name has to be resolved first; looked
    // up by the short name, a loaded picture could seem absent.
    auto cached = [&](const char* name) {
        return lace::TextureCache::getInstance()->getTextureForKey(
                   files->fullPathForFilename(name)) != nullptr;
    };
    // Shows that the lookup finds a loaded picture; without it the EXPECT_FALSE on the same name
    // below could pass for the wrong reason.
    ASSERT_TRUE(cached("map.jpg"));
    press(houseOf(MapLayer::kDress));
    ASSERT_NE(dynamic_cast<BaseDressLayer*>(host->getCurrentStep()), nullptr);
    h().step();
    EXPECT_FALSE(cached("map.jpg"));
    EXPECT_FALSE(cached("dot.png"));
    EXPECT_TRUE(cached("dressup.jpg"));
    // The same texture object, not merely one of that name: had the cache dropped and reloaded the
    // picture, the two pointers would differ.
    EXPECT_EQ(host->getBgSprite()->getTexture(),
              lace::TextureCache::getInstance()->getTextureForKey(
                  files->fullPathForFilename("dressup.jpg")));
    h().wait(1.0);  // the rail slides in
    EXPECT_TRUE(cached("dressup.jpg"));
}

TEST_F(MapTest, BackKeyOverTheCouplePopupReachesTheMap) {
    startGame();
    ASSERT_NE(popup(), nullptr);
    h().keyBack();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getTag(), 9);
    // The question opens on top of the choice and does not replace it.
    EXPECT_NE(popup(), nullptr);
}

TEST_F(MapTest, StartingOverClearsTheGameAndOpensTheMenu) {
    make(0);
    GameData::setGameStep(GameStep::MadeUp);
    startGame();
    h().keyBack();
    answer(0);
    // The change to the menu scene is given two more frames before the running scene is examined.
    h().step(2);
    EXPECT_FALSE(GameData::hasMadeBride());
    EXPECT_EQ(GameData::getGameStep(), GameStep::NewGame);
    EXPECT_EQ(GameControl::getInstance().getStepHost(), nullptr);
    EXPECT_NE(lace::Director::getInstance()->getRunningScene(), nullptr);
    bool menu = false;
    // The result is carried along, so children after the menu layer do not undo a find.
    for (lace::Node* c : lace::Director::getInstance()->getRunningScene()->getChildren())
        menu = menu || dynamic_cast<MainMenuLayer*>(c);
    EXPECT_TRUE(menu);
}

// The church with one figure made: the picture question, then the couple popup (yes) or
// the ceremony with that one figure (no).
TEST_F(MapTest, TheChurchOffersToPrepareTheMissingPartner) {
    for (int button : {0, 1}) {
        SCOPED_TRACE(button);
        // Both passes start from the same state: the stored game is emptied, then the church is
        // opened and only the bride made again.
        GameData::clearData();
        GameData::setGameData("church_key", true);
        make(0);
        GameData::setGameStep(GameStep::CardDone);
        startGame();
        press(houseOf(3));
        Dialog* d = dialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getTag(), 7);
        EXPECT_EQ(d->getBackground()->getPictureName(), "dialogbox0.png");
        // The buttons stand 100 either side of the middle, and both are moved 70 to the right.
        // With a background 600 wide, yes is at 470 and no at 270.
        const float w = d->getBackground()->getContentSize().width;
        EXPECT_EQ(d->getBtnYes()->getPositionX(), w / 2 + 100 + 70);
        EXPECT_EQ(d->getBtnNo()->getPositionX(), w / 2 - 100 + 70);
        answer(button);
        if (button == 0) {
            ASSERT_NE(popup(), nullptr);
            // With the bride made, the popup offers the two grooms alone, and in this order, as
            // the lists are compared element by element.
            std::vector<int> offered;
            for (lace::Node* c : popup()->getButtonLayer()->getChildren())
                offered.push_back(c->getTag());
            EXPECT_EQ(offered, (std::vector<int>{2, 3}));
        } else {
            EXPECT_NE(ceremony(), nullptr);
            EXPECT_FALSE(GameData::hasMadeGroom());
        }
    }
}

TEST_F(MapTest, TheDecorateQuestionLeadsToGroomingOrStraightToTheMarch) {
    for (int button : {0, 1}) {
        SCOPED_TRACE(button);
        GameData::clearData();
        GameData::setGameData("church_key", true);
        make(0);
        GameData::setGameStep(GameStep::CardDone);
        startGame();
        press(houseOf(3));
        answer(0);
        chooseFigure(2);
        Dialog* d = dialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getTag(), 8);
        // The hopping figure is already gone while the question is open, before it is known
        // whether the couple will march.
        EXPECT_EQ(hopper(), nullptr);
        answer(button);
        // True for both answers: choosing the groom in the popup makes him, whether or not he is
        // then groomed.
        EXPECT_TRUE(GameData::hasMadeGroom());
        if (button == 0) {
            EXPECT_NE(dynamic_cast<ManMakeUpLayer*>(host->getCurrentStep()), nullptr);
        } else {
            h().wait(2.5);
            EXPECT_NE(ceremony(), nullptr);
            EXPECT_TRUE(inputOn());
        }
    }
}

TEST_F(MapTest, TheMarchStartsOnlyAtStepThreeWithBothFiguresMade) {
    struct Case {
        const char* name;
        GameStep step;
        std::vector<int> made;
        bool marches;
    };
    // The first three cases each miss one condition, a partner or the step, and the last has both.
    // A march that ignored either condition would start in one of the first three.
    const std::vector<Case> cases = {
        {"step 3, only the bride", GameStep::Dressed, {0}, false},
        {"step 3, only the groom", GameStep::Dressed, {2}, false},
        {"step 2, both", GameStep::CardDone, {0, 2}, false},
        {"step 3, both", GameStep::Dressed, {0, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::clearData();
        // Within this loop h is a figure's number and hides the fixture's h(), so the harness
        // cannot be reached by that name here.
        for (int h : c.made)
            make(h);
        GameData::setGameStep(c.step);
        startGame();
        if (!c.marches) {
            EXPECT_TRUE(inputOn());
            ASSERT_NE(hopper(), nullptr);
            // Longer than the 2.3 s in which the marching case below reaches the ceremony, so a
            // map still current means that no march began.
            h().wait(2.5);
            EXPECT_NE(map(), nullptr);
            continue;
        }
        EXPECT_EQ(hopper(), nullptr);
        h().wait(0.3);
        lace::Node* march = nullptr;
        // The march has no tag looked up here; it is recognised by its drawing order, 60. Its two
        // children are the couple.
        for (lace::Node* n : map()->getMap()->getChildren())
            if (n->getLocalZOrder() == 60) march = n;
        ASSERT_NE(march, nullptr);
        EXPECT_EQ(march->getChildrenCount(), 2u);
        EXPECT_FALSE(inputOn());
        // About 0.9 s after the map opened. The new screen already exists but the host still holds
        // it back, and touches stay off until the change is complete.
        h().wait(0.6);  // the ceremony is pending, its next button hidden
        EXPECT_NE(dynamic_cast<CeremonyLayer*>(host->getPendingStep()), nullptr);
        EXPECT_FALSE(host->getNextBtn()->isVisible());
        EXPECT_FALSE(inputOn());
        // Brings the total to about 2.3 s. By now the ceremony is current, touches are on again,
        // and the step and share_key are stored for the next visit to the map.
        h().wait(1.4);
        EXPECT_NE(ceremony(), nullptr);
        EXPECT_TRUE(inputOn());
        EXPECT_EQ(GameData::getGameStep(), GameStep::Married);
        EXPECT_TRUE(GameData::getGameData("share_key"));
    }
}

// The wait before the march belongs to it: a back press or a house tapped then would
// leave a dialog listening to the map after the march has let go of it.
TEST_F(MapTest, NoInputReachesTheMapWhileTheMarchWaitsToStart) {
    make(0);
    make(2);
    // Opens house 1, so the tap below lands on a house that would react if touches got through; on
    // a closed house the test would prove nothing.
    GameData::setGameData("cake_key", true);
    GameData::setGameStep(GameStep::Dressed);
    startGame();
    press(houseOf(1));
    h().keyBack();
    h().step();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_NE(map(), nullptr);
    // Neither the tap nor the back key may have stopped the march: it still has to end in the
    // ceremony with touches back on.
    h().wait(2.5);
    EXPECT_NE(ceremony(), nullptr);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(inputOn());
}

TEST_F(MapTest, TheChurchWithBothMadeOpensTheCeremonyWithoutAMarch) {
    GameData::setGameData("church_key", true);
    make(0);
    make(2);
    // CardDone and not Dressed: with both figures made, step 3 would start the march as soon as
    // the map opens and the house could not be tapped.
    GameData::setGameStep(GameStep::CardDone);
    startGame();
    press(houseOf(3));
    // Nobody is missing, so there is no partner to ask about, and the ceremony is current straight
    // after the tap, without a wait.
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_NE(ceremony(), nullptr);
}

// Every house and the hopping figure, wherever it waits, wholly in sight on every shape a
// phone or tablet has, read from the scene as the program dumps it (the figure at its spot and
// at the top of its hop, 30 map units up).
class MapOnEveryShape : public MapTest, public ::testing::WithParamInterface<lace::Size> {
protected:
    // The frame size is chosen before the base builds its configuration, so that the harness
    // starts with the shape under test.
    lace::test::Harness::Config config() override {
        useFrame(GetParam());
        return MapTest::config();
    }
};

TEST_P(MapOnEveryShape, EveryHouseAndTheFigureAreInsideTheVisibleArea) {
    make(0);  // only the bride: step 3 does not march
    // Measured once, since the frame stays the same for all the steps of one run.
    const lace::Rect visible = gametest::SceneDump::visibleArea();
    for (GameStep step : {GameStep::NewGame, GameStep::MadeUp, GameStep::Dressed,
                          GameStep::CakeDone, GameStep::CardDone, GameStep::Married}) {
        SCOPED_TRACE(static_cast<int>(step));
        GameData::setGameStep(step);
        MapLayer* layer = MapLayer::create();
        ASSERT_NE(layer, nullptr);
        // A new game's couple popup covers the map: it goes, the map stays.
        for (lace::Node* c : std::vector<lace::Node*>(layer->getChildren().begin(),
                                                       layer->getChildren().end()))
            if (dynamic_cast<CouplePicker*>(c)) c->removeFromParent();
        // Dumped before a frame runs: the figure's hop has not lifted it yet.
        _scene->addChild(layer);
        // The layer must already be in the scene, because the dump describes what the scene holds
        // at this moment.
        gametest::SceneDump dump(h());
        // Houses are picked by the start of their picture name. Without the count, a dump in which
        // no name matched would run no check and still pass.
        int houses = 0;
        for (const auto* house : dump.all([](const gametest::Json& n) {
                 return n["picture"].text.rfind("house_", 0) == 0;
             })) {
            ++houses;
            EXPECT_TRUE(dump.inside(dump.box(house), visible))
                << (*house)["picture"].text << " covers " << dump.text(dump.box(house))
                << ", the frame shows " << dump.text(visible);
        }
        EXPECT_EQ(houses, 5);
        auto figures = dump.all([](const gametest::Json& n) {
            return n["picture"].text.rfind("s_human", 0) == 0;
        });
        // A new game has no figure until somebody is chosen; at the other steps exactly one is
        // expected.
        if (step != GameStep::NewGame) {
            ASSERT_EQ(figures.size(), 1u);
            const lace::Rect rest = dump.box(figures[0]);
            EXPECT_TRUE(dump.inside(rest, visible)) << "the figure covers " << dump.text(rest);
            lace::Rect top = rest;
            // The hop is 30 units of the map, while the boxes are in scene units, so it is scaled
            // first: at a scale of 1.5 the top lies 45 above the resting box.
            top.origin.y += 30 * dump.worldScale(figures[0]);
            EXPECT_TRUE(dump.inside(top, visible)) << "at the top of its hop " << dump.text(top);
        }
        // Taken out before the next step adds its own map; with both in the scene the dump would
        // list ten houses instead of five.
        layer->removeFromParent();
        h().step();
    }
}

// Supplies the frame sizes that config() reads through GetParam().
GAMETEST_ON_EVERY_SHAPE(MapOnEveryShape);

}  // namespace
