// What each step of a wedding gets from the host when it is asked for by name, on the real
// asset pack: its class, the next button (in its place or 170 higher and the step's own),
// the shared background, the host's look hidden for the booth, and the progress it marks
// when made, when shown or when done; and all of it given back when the step goes.
#include <filesystem>

#include "BaseDressLayer.h"
#include "CakeLayer.h"
#include "CardsLayer.h"
#include "CeremonyLayer.h"
#include "GameControl.h"
#include "ManMakeUpLayer.h"
#include "MapLayer.h"
#include "PhotoBoothLayer.h"
#include "StepRegistry.h"
#include "WomanMakeUpLayer.h"
#include "dress_fixtures.h"
#include "framework/WeddingStepHost.h"
#include "widgets/MoreGameBtn.h"
#include "more_games_host.h"

namespace {

constexpr const char* kKeys[] = {"dress_key", "cake_key", "card_key", "church_key", "share_key"};
// No step marks it: a mark shows as a change from it.
const GameStep kUnmarked = static_cast<GameStep>(5);
constexpr const char* kBefore = "map.jpg";

template <typename T>
bool is(Step* step) {
    return dynamic_cast<T*>(step) != nullptr;
}

struct Case {
    const char* name;
    StepId id;
    int human;  // 0 a bride, 2 a groom
    bool (*isIt)(Step*);
    bool raised;
    const char* background;  // null: the one before stays (kBefore)
    bool hidesLook;
    Marks marks;
    GameStep step;
    const char* key;
};

// clang-format off
const Case kCases[] = {
    {"map",            StepId::Map,        0, is<MapLayer>,         false, nullptr,         false, Marks::Never,     kUnmarked,           nullptr},
    {"bride's makeup", StepId::Makeup,     0, is<WomanMakeUpLayer>, true,  "makeup.jpg",    false, Marks::WhenShown, GameStep::MadeUp,    "dress_key"},
    {"groom's makeup", StepId::Makeup,     2, is<ManMakeUpLayer>,   true,  "makeup.jpg",    false, Marks::WhenShown, GameStep::MadeUp,    "dress_key"},
    {"dressing",       StepId::Dressing,   0, is<BaseDressLayer>,   false, "dressup.jpg",   false, Marks::WhenDone,  GameStep::Dressed,   "cake_key"},
    {"cake",           StepId::Cake,       0, is<CakeLayer>,        false, "cake.jpg",      false, Marks::WhenDone,  GameStep::CakeDone,  "card_key"},
    {"card",           StepId::Card,       0, is<CardsLayer>,       false, "card.jpg",      false, Marks::WhenDone,  GameStep::CardDone,  "church_key"},
    {"ceremony",       StepId::Ceremony,   0, is<CeremonyLayer>,    false, "weddingbk.jpg", false, Marks::WhenMade,  GameStep::Married,   "share_key"},
    {"photo booth",    StepId::PhotoBooth, 0, is<PhotoBoothLayer>,  false, nullptr,         true,  Marks::Never,     kUnmarked,           nullptr},
};
// clang-format on

class StepRegistryTest : public gametest::AssetFixture {
protected:
    // A device's host: the game host shows its more-games button.
    void SetUp() override {
        AssetFixture::SetUp();
        gametest::MoreGamesHost::install();
    }
    void TearDown() override {
        AssetFixture::TearDown();
        SystemFunctionManager::destroyInstance();
    }
    // A game on its map, nothing marked; the figure of `human` made.
    void startGame(int human) {
        GameData::clearData();
        for (const char* key : kKeys)
            lace::UserDefault::getInstance()->setBoolForKey(key, false);
        GameData::setHuman(human);
        GameData::saveHumanPicture();
        GameData::setGameStep(kUnmarked);
        GameControl::getInstance().startWedding();
        h().step(2);
        host = dynamic_cast<WeddingStepHost*>(GameControl::getInstance().getStepHost());
        ASSERT_NE(host, nullptr);
        ASSERT_NE(dynamic_cast<MapLayer*>(host->getCurrentStep()), nullptr);
        nextY = host->getNextBtn()->getPositionY();
        // A background of the step before, which a step without one of its own keeps.
        host->setBgPath(kBefore);
    }
    std::string background() const {
        lace::Sprite* bg = host->getBgSprite();
        if (!bg || !bg->getTexture()) return "";
        return std::filesystem::path(bg->getTexture()->getFilePath()).filename().string();
    }
    // The game step and the stored keys are the case's marks, or untouched.
    void expectMarked(const Case& c, bool marked) {
        EXPECT_EQ(GameData::getGameStep(), marked ? c.step : kUnmarked);
        for (const char* key : kKeys)
            EXPECT_EQ(GameData::getGameData(key), marked && c.key && std::string(key) == c.key)
                << key;
    }

    WeddingStepHost* host = nullptr;
    float nextY = 0;
};

TEST_F(StepRegistryTest, EachStepGetsItsNeedsFromTheHostAndGivesThemBack) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        startGame(c.human);
        GameControl::getInstance().goTo(c.id, When::Now);
        h().step();
        Step* step = host->getCurrentStep();
        ASSERT_TRUE(c.isIt(step));
        EXPECT_EQ(host->getNextBtn()->getPositionY(), nextY + (c.raised ? 170 : 0));
        EXPECT_EQ(host->getNextListener(),
                  c.raised ? dynamic_cast<ButtonTouchListener*>(step) : host);
        EXPECT_EQ(background(), c.background ? c.background : kBefore);
        EXPECT_EQ(host->getMoreGame()->isVisible(), !c.hidesLook);
        EXPECT_EQ(host->getMoreGame()->isEnable(), !c.hidesLook);
        EXPECT_EQ(host->getBgSprite()->isVisible(), !c.hidesLook);

        // Back on a map: the next button in its place and the host's again, its look shown,
        // the background as the step left it.
        GameControl::getInstance().goTo(StepId::Map, When::Now);
        h().step();
        ASSERT_NE(dynamic_cast<MapLayer*>(host->getCurrentStep()), nullptr);
        EXPECT_EQ(host->getNextBtn()->getPositionY(), nextY);
        EXPECT_EQ(host->getNextListener(), host);
        EXPECT_TRUE(host->getMoreGame()->isVisible());
        EXPECT_TRUE(host->getMoreGame()->isEnable());
        EXPECT_TRUE(host->getBgSprite()->isVisible());
        EXPECT_EQ(background(), c.background ? c.background : kBefore);
    }
}

TEST_F(StepRegistryTest, EachStepMarksItsProgressWhenMadeShownOrDone) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        startGame(c.human);
        // Made, waiting without the next button.
        GameControl::getInstance().goTo(c.id, When::Later);
        Step* made = host->getPendingStep();
        ASSERT_TRUE(c.isIt(made));
        EXPECT_FALSE(host->getNextBtn()->isVisible());
        expectMarked(c, c.marks == Marks::WhenMade);
        // Asked for again, now: the one made is shown, not another.
        GameControl::getInstance().goTo(c.id, When::Now);
        EXPECT_EQ(host->getCurrentStep(), made);
        EXPECT_EQ(host->getPendingStep(), nullptr);
        expectMarked(c, c.marks == Marks::WhenMade || c.marks == Marks::WhenShown);
        h().step();
        GameControl::getInstance().markDone();
        expectMarked(c, c.marks != Marks::Never);
    }
}

TEST_F(StepRegistryTest, AStepAskedForOnTheNextButtonWaitsForItsPress) {
    startGame(0);
    sounds.clear();
    GameControl::getInstance().goTo(StepId::Cake, When::OnNextButton);
    Step* cake = host->getPendingStep();
    ASSERT_TRUE(is<CakeLayer>(cake));
    EXPECT_TRUE(host->getNextBtn()->isVisible());
    EXPECT_TRUE(host->getNextBtn()->isEnable());
    EXPECT_TRUE(is<MapLayer>(host->getCurrentStep()));
    // Asked for another: the first never shows.
    GameControl::getInstance().goTo(StepId::Card, When::OnNextButton);
    ASSERT_TRUE(is<CardsLayer>(host->getPendingStep()));
    h().tapNode(host->getNextBtn());
    EXPECT_TRUE(is<CardsLayer>(host->getCurrentStep()));
    EXPECT_EQ(countSounds("effect.play next.mp3"), 1);
    EXPECT_FALSE(host->getNextBtn()->isVisible());
}

}  // namespace
