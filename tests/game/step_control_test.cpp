// The scene and step machinery: the swap order, a step's two hooks through a swap, a swap
// from a dialog and the end of the game scene, the waiting step, the next button, the
// shared background and the one frame without input after a swap.
#include "GameControl.h"
#include "GameData.h"
#include "framework/Dialog.h"
#include "framework/GameScene.h"
#include "framework/WeddingStepHost.h"
#include "framework/SoundPlayer.h"
#include "widget_fixtures.h"
#include "widgets/MoreGameBtn.h"
#include "more_games_host.h"

using lace::Vec2;

namespace {

// Points at the running test's event list, and is null between tests. Steps reach it through note,
// as they have no link to the fixture.
std::vector<std::string>* g_events = nullptr;

// A step can be deleted when no list is set; its note is then dropped.
void note(const std::string& e) {
    if (g_events) g_events->push_back(e);
}

class RecStep : public Step {
public:
    static RecStep* create(const std::string& name, const char* picture = nullptr) {
        auto* s = new RecStep();
        s->_name = name;
        s->init();
        s->autorelease();
        if (picture) s->addChild(lace::Sprite::create(picture));
        return s;
    }
    ~RecStep() override { note(_name + ".deleted"); }
    void onEnter() override {
        note(_name + ".onEnter");
        Step::onEnter();
    }
    void onExit() override {
        note(_name + ".onExit");
        Step::onExit();
    }
    bool onBack() override {
        note(_name + ".onBack");
        return backResult;
    }
    void onShown() override {
        note(_name + ".onShown");
        if (onShownCheck) onShownCheck();
    }
    void onLeaving() override {
        note(_name + ".onLeaving");
        if (onLeavingCheck) onLeavingCheck();
    }
    bool backResult = false;
    std::function<void()> onShownCheck, onLeavingCheck;

private:
    std::string _name;
};

class StepTest : public gametest::FrameParamFixture {
protected:
    void SetUp() override {
        FrameParamFixture::SetUp();
        g_events = &events;
        gametest::writeSolid(_dir / "btn_next.png", 80, 80);
        gametest::writeSolid(_dir / "moregame0.png", 60, 60);
        // A device's host, whose more-games page the host's button opens.
        gametest::MoreGamesHost::install();
        gametest::writeSolid(_dir / "old.png", 16, 16);
        gametest::writeSolid(_dir / "bg_small.png", 100, 50);
        gametest::writeSolid(_dir / "bg_big.png", 768, 1024);
        gametest::writeSolid(_dir / "box.png", 400, 300);
        gametest::writeSolid(_dir / "yes.png", 80, 60);
        for (const char* s : {"next.mp3", "start.mp3"})
            gametest::writeText(_dir / s, "sound");
        lace::AudioEngine::getInstance()->useBackend(
            std::make_unique<gametest::RecordingAudio>(&sounds));
        if (!SoundPlayer::getInstance().getBgMusic()) SoundPlayer::getInstance().setMusic();
        sounds.clear();
    }
    void TearDown() override {
        g_events = nullptr;
        FrameParamFixture::TearDown();
        SystemFunctionManager::destroyInstance();
        lace::AudioEngine::end();
    }
    // A game scene whose host shows `first` at once.
    WeddingStepHost* startGame() {
        GameScene* scene = GameScene::create();
        WeddingStepHost* host = WeddingStepHost::create();
        scene->setOper(host);
        GameControl::getInstance().changeScene(scene);
        h().step();
        return host;
    }
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& s : sounds)
            n += s.rfind(prefix, 0) == 0;
        return n;
    }

    std::vector<std::string> events, sounds;
};

}  // namespace

TEST_P(StepTest, TheSwapRunsInItsOrder) {
    WeddingStepHost* host = startGame();
    ASSERT_NE(host->getNextBtn(), nullptr);
    EXPECT_EQ(host->getNextBtn()->getTag(), 9999);
    EXPECT_EQ(host->getNextBtn()->getLocalZOrder(), 600);
    // The first step came without the next button or a sound.
    EXPECT_NE(host->getCurrentStep(), nullptr);
    EXPECT_FALSE(host->getNextBtn()->isVisible());
    EXPECT_EQ(count("effect.play"), 0);

    RecStep* a = RecStep::create("A", "old.png");
    host->show(a, When::Now);
    h().step();
    EXPECT_EQ(host->getCurrentStep(), a);
    std::string oldKey = lace::FileUtils::getInstance()->fullPathForFilename("old.png");
    events.clear();

    RecStep* b = RecStep::create("B");
    a->onLeavingCheck = [&] {
        note(lace::TextureCache::getInstance()->getTextureForKey(oldKey) ? "texture"
                                                                         : "no texture");
    };
    b->onShownCheck = [&] {
        note(lace::TextureCache::getInstance()->getTextureForKey(oldKey) ? "texture"
                                                                         : "no texture");
        note(lace::Director::getInstance()->getEventDispatcher()->isEnabled() ? "input"
                                                                              : "no input");
    };
    host->show(b, When::OnNextButton);
    EXPECT_TRUE(host->getNextBtn()->isVisible());
    EXPECT_TRUE(host->getNextBtn()->isEnable());
    EXPECT_EQ(host->getPendingStep(), b);
    h().tapNode(host->getNextBtn());
    // A stays alive to the end of the frame of the swap (whoever asked for it may still be
    // running inside A); then it goes, and its picture leaves the cache.
    EXPECT_EQ(events, (std::vector<std::string>{"A.onLeaving", "texture", "A.onExit", "B.onEnter",
                                                "B.onShown", "texture", "input", "A.deleted"}));
    EXPECT_EQ(lace::TextureCache::getInstance()->getTextureForKey(oldKey), nullptr);
    EXPECT_EQ(count("effect.play next.mp3"), 1);
    EXPECT_EQ(host->getCurrentStep(), b);
    EXPECT_EQ(host->getPendingStep(), nullptr);
    EXPECT_FALSE(host->getNextBtn()->isVisible());
    EXPECT_FALSE(host->getNextBtn()->isEnable());
}

// A dialog's answer as a step would take it: yes shows `next` at once.
class GoOnYes : public DialogClick {
public:
    GoOnYes(StepHost* host, Step* next) : _host(host), _next(next) {}
    void DialogBtnClick(Dialog* /*dialog*/, int /*tag*/, int button) override {
        if (button == 0) _host->show(_next, When::Now);
    }

private:
    StepHost* _host;
    Step* _next;
};

TEST_P(StepTest, EachHookOnceInOneOrderHoweverTheStepGoes) {
    struct Case {
        const char* name;
        // Makes A go, and B come or wait.
        std::function<void(WeddingStepHost*, RecStep* b)> leave;
        std::vector<std::string> heard;
    };
    const std::vector<std::string> swap{"A.onLeaving", "A.onExit", "B.onEnter", "B.onShown",
                                        "A.deleted"};
    std::unique_ptr<GoOnYes> answer;
    const std::vector<Case> cases = {
        {"the next button",
         [&](WeddingStepHost* host, RecStep* b) {
             host->show(b, When::OnNextButton);
             h().tapNode(host->getNextBtn());
         },
         swap},
        {"a dialog's answer",
         [&](WeddingStepHost* host, RecStep* b) {
             Dialog* dialog = Dialog::createWithPixtrue("box.png", "yes.png", "");
             ASSERT_NE(dialog, nullptr);
             answer = std::make_unique<GoOnYes>(host, b);
             dialog->setDialogClick(answer.get());
             host->addChild(dialog);
             h().wait(0.3);
             h().tapNode(dialog->getBtnYes());
             h().wait(0.3);
         },
         swap},
        {"the game scene going",
         [&](WeddingStepHost* host, RecStep* b) {
             host->show(b, When::Later);  // waiting, never shown: it hears nothing
             GameControl::getInstance().changeScene(lace::Scene::create());
         },
         {"A.onLeaving", "A.onExit", "B.deleted", "A.deleted"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeddingStepHost* host = startGame();
        lace::RefPtr<RecStep> a(RecStep::create("A"));
        host->show(a.get(), When::Now);
        h().step();
        lace::RefPtr<RecStep> b(RecStep::create("B"));  // kept while the dialog is up
        events.clear();
        a->becomeCurrent();  // already current: nothing
        c.leave(host, b.get());
        a->leave();  // gone already: nothing
        a->becomeCurrent();
        a.reset();
        b.reset();
        h().step(2);
        EXPECT_EQ(events, c.heard);
    }
}

TEST_P(StepTest, PendingStepsAndTheNextButton) {
    WeddingStepHost* host = startGame();
    RecStep* a = RecStep::create("A");
    host->show(a, When::Now);
    h().step();
    events.clear();
    sounds.clear();

    // Already current: nothing, no button.
    host->show(a, When::OnNextButton);
    EXPECT_FALSE(host->getNextBtn()->isVisible());
    // A press with nothing pending does nothing and plays nothing.
    host->touchEnd(host->getNextBtn(), 9999, nullptr);
    EXPECT_EQ(count("effect.play"), 0);
    EXPECT_EQ(host->getCurrentStep(), a);

    RecStep* b = RecStep::create("B");
    RecStep* c = RecStep::create("C");
    host->show(b, When::OnNextButton);
    host->show(b, When::OnNextButton);  // already pending: nothing
    host->show(c, When::OnNextButton);
    EXPECT_TRUE(events.empty());  // never shown, b hears nothing
    h().step();  // b is dropped with the pool
    h().tapNode(host->getNextBtn());
    EXPECT_EQ(host->getCurrentStep(), c);
    EXPECT_EQ(events, (std::vector<std::string>{"B.deleted", "A.onLeaving", "A.onExit", "C.onEnter",
                                                "C.onShown", "A.deleted"}));
}

TEST_P(StepTest, ASwapAskedForDuringASwapFollowsIt) {
    // C asked for at once from a hook of the swap from A to B: that swap ends first.
    struct Case {
        const char* name;
        bool fromLeaving;  // A's onLeaving, else B's onShown
    };
    for (const Case& c : {Case{"from the leaving step", true}, Case{"from the new one", false}}) {
        SCOPED_TRACE(c.name);
        WeddingStepHost* host = startGame();
        RecStep* a = RecStep::create("A");
        host->show(a, When::Now);
        h().step();
        RecStep* b = RecStep::create("B");
        RecStep* third = RecStep::create("C");
        std::function<void()> ask = [&] {
            host->show(third, When::Now);
            note(host->getCurrentStep() == third ? "C already" : "not yet");
        };
        (c.fromLeaving ? a->onLeavingCheck : b->onShownCheck) = ask;
        events.clear();
        host->show(b, When::Now);
        EXPECT_EQ(host->getCurrentStep(), third);
        std::vector<std::string> heard{"A.onLeaving", "A.onExit", "B.onEnter", "B.onShown",
                                       "B.onLeaving", "B.onExit", "C.onEnter", "C.onShown"};
        heard.insert(heard.begin() + (c.fromLeaving ? 1 : 4), "not yet");
        EXPECT_EQ(events, heard);
        h().step();
    }
}

TEST_P(StepTest, NoInputReachesAnythingUntilTheNextFrame) {
    WeddingStepHost* host = startGame();
    RecStep* a = RecStep::create("A");
    a->backResult = true;
    host->show(a, When::Now);
    h().step();
    RecStep* b = RecStep::create("B");
    b->backResult = true;
    host->show(b, When::Now);  // the step's own request: no sound
    EXPECT_EQ(count("effect.play"), 0);
    EXPECT_FALSE(lace::Director::getInstance()->getEventDispatcher()->isEnabled());
    events.clear();
    h().keyBack();  // arrives in the frame that still has input off
    EXPECT_EQ(events, (std::vector<std::string>{"A.deleted"}));  // and nobody heard it
    EXPECT_TRUE(lace::Director::getInstance()->getEventDispatcher()->isEnabled());
    h().keyBack();
    EXPECT_EQ(events, (std::vector<std::string>{"A.deleted", "B.onBack"}));
}

TEST_P(StepTest, LeavingTheGameRightAfterASwapGivesInputBack) {
    WeddingStepHost* host = startGame();
    host->show(RecStep::create("B"), When::Now);
    GameControl::getInstance().changeScene(lace::Scene::create());
    EXPECT_TRUE(lace::Director::getInstance()->getEventDispatcher()->isEnabled());
}

TEST_P(StepTest, OutsideAGameNoStepIsMade) {
    // A game scene is made but the menu runs: the controller has no host, a step asked for
    // is not made (the ceremony would mark the wedding held), the waiting game is untouched.
    lace::RefPtr<GameScene> waiting(GameScene::create());
    waiting->setOper(WeddingStepHost::create());
    Step* map = waiting->getCurrentLayer()->getCurrentStep();
    GameControl::getInstance().changeScene(lace::Scene::create());
    h().step();
    EXPECT_EQ(GameControl::getInstance().getStepHost(), nullptr);
    GameControl::getInstance().goTo(StepId::Ceremony, When::Now);
    GameControl::getInstance().markDone();
    EXPECT_FALSE(GameData::hasReached(Progress::Wedding));
    EXPECT_EQ(waiting->getCurrentLayer()->getCurrentStep(), map);
    EXPECT_EQ(waiting->getCurrentLayer()->getPendingStep(), nullptr);
}

TEST_P(StepTest, SharedBackground) {
    WeddingStepHost* host = startGame();
    EXPECT_EQ(host->getBgSprite(), nullptr);
    EXPECT_EQ(GameControl::getInstance().getStepHost(), host);
    host->setBgPath("bg_big.png");
    lace::Sprite* bg = host->getBgSprite();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getLocalZOrder(), -1);
    const Vec2 centre = VisibleRect::getCenterOfScene();
    const float scale = VisibleRect::getRealDesignScale();
    EXPECT_NEAR(bg->getPositionX(), centre.x, 0.01);
    EXPECT_NEAR(bg->getPositionY(), centre.y, 0.01);
    EXPECT_NEAR(bg->getScale(), scale, 1e-5);
    // A 768 x 1024 picture covers the whole real design area.
    lace::Size covered = bg->getBoundingBox().size;
    EXPECT_NEAR(covered.width, lace::Director::getInstance()->getWinSize().width, 0.01);
    EXPECT_NEAR(covered.height, lace::Director::getInstance()->getWinSize().height, 0.01);
    // Another picture, of another size: only the texture changes.
    lace::Texture2D* small = lace::TextureCache::getInstance()->addImage("bg_small.png");
    host->setBgTex(small);
    EXPECT_EQ(host->getBgSprite(), bg);
    EXPECT_EQ(bg->getTexture(), small);
    EXPECT_NEAR(bg->getPositionX(), centre.x, 0.01);
    EXPECT_NEAR(bg->getScale(), scale, 1e-5);
}

TEST_P(StepTest, TheGameSceneGoesWithEverythingInIt) {
    gametest::LogRecorder log;
    WeddingStepHost* host = startGame();
    EXPECT_NE(host->getMoreGame(), nullptr);
    EXPECT_EQ(host->getMoreGame()->getLocalZOrder(), 500);
    lace::Scene* current = GameControl::getInstance().getCurrentScene();
    GameControl::getInstance().changeScene(current);  // already current: nothing
    EXPECT_EQ(lace::Director::getInstance()->getRunningScene(), current);
    GameControl::getInstance().changeScene(lace::Scene::create());
    h().step(2);
    EXPECT_TRUE(log.has("delete gameScene"));
    EXPECT_TRUE(log.has("oporate delete"));
}

// TEST_P bodies run only through an instantiation such as this one.
GAMETEST_ON_PHONE_AND_TABLET(StepTest);
