// Application start, the loading screen and the main menu, on the real asset pack.
#include "AppDelegate.h"
#include "GalleryLayer.h"
#include "GameControl.h"
#include "LoadingLayer.h"
#include "MainMenuLayer.h"
#include "framework/GameScene.h"
#include "framework/Dialog.h"
#include "framework/VisibleRect.h"
#include "framework/SoundPlayer.h"
#include "scene_dump.h"
#include "more_games_host.h"
#include "widgets/MoreGameBtn.h"
#include "widget_fixtures.h"
#include "desktop/bridges/DesktopBridges.h"

using lace::Vec2;

namespace {

class AppTest : public ::testing::TestWithParam<lace::Size> {
protected:
    void SetUp() override {
        lace::test::Harness::Config c;
        c.width = static_cast<int>(GetParam().width);
        c.height = static_cast<int>(GetParam().height);
        _h = std::make_unique<lace::test::Harness>(c);
        ASSERT_TRUE(_h->isReady());
        lace::FileUtils* files = lace::FileUtils::getInstance();
        files->reset();
        files->setResourceRoot(ORVANTA_RESOURCES_DIR);
        std::filesystem::create_directories(_dir / "data");
        ASSERT_TRUE(files->setWritablePath(_dir / "data"));
        lace::UserDefault::destroyInstance();
        lace::AudioEngine::getInstance()->useBackend(
            std::make_unique<gametest::RecordingAudio>(&sounds));
        // The switch on, whatever an earlier test in this process left.
        if (!SoundPlayer::getInstance().getBgMusic()) SoundPlayer::getInstance().setMusic();
        SoundPlayer::getInstance().playBackGroundMusic("a track of an earlier run.mp3");
        installDesktopBridges();
        ASSERT_TRUE(_h->launch(&_app));
        sounds.clear();
    }
    void TearDown() override {
        _h.reset();
        lace::AudioEngine::end();
        lace::UserDefault::destroyInstance();
        lace::TextureCache::getInstance()->removeAllTextures();
        lace::FileUtils::getInstance()->reset();
    }
    template <typename T>
    T* running() {
        lace::Scene* s = lace::Director::getInstance()->getRunningScene();
        if (!s) return nullptr;
        if (auto* t = dynamic_cast<T*>(s)) return t;
        for (lace::Node* c : s->getChildren())
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    // Up to the menu with its buttons.
    MainMenuLayer* toMenu() {
        _h->wait(1.0);
        _h->step(2);
        EXPECT_NE(running<MainMenuLayer>(), nullptr);
        _h->wait(2.0);
        return running<MainMenuLayer>();
    }
    Button* button(int tag) {
        MainMenuLayer* menu = running<MainMenuLayer>();
        return menu ? dynamic_cast<Button*>(menu->getChildByTag(tag)) : nullptr;
    }
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& s : sounds)
            n += s.rfind(prefix, 0) == 0;
        return n;
    }

    gametest::ScratchDir _dir;
    std::unique_ptr<lace::test::Harness> _h;
    AppDelegate _app;
    std::vector<std::string> sounds;
};

}  // namespace

TEST_P(AppTest, StartsOnTheAdaptedCanvasWithTheLoadingScreen) {
    lace::GLView* view = lace::Director::getInstance()->getOpenGLView();
    EXPECT_EQ(view, _h->getView());  // the host's view is kept
    EXPECT_DOUBLE_EQ(lace::Director::getInstance()->getAnimationInterval(), 1.0 / 60);
    const bool tall = GetParam().height / GetParam().width > 1024.0f / 768;
    lace::Size design = view->getDesignResolutionSize();
    EXPECT_NEAR(design.width, tall ? 1024 : 768, 0.01);
    EXPECT_NEAR(design.height, tall ? 1365.333 : 1024, 0.01);
    EXPECT_NEAR(view->getVisibleSize().width, 768, 0.01);
    EXPECT_NEAR(view->getVisibleOrigin().x, tall ? 128 : 0, 0.01);
    // The asset folders, in the order a name is looked up in them.
    EXPECT_EQ(lace::FileUtils::getInstance()->getSearchPaths(),
              (std::vector<std::string>{"button", "images", "images/bg", "images/cake",
                                        "images/dressup", "images/makeup", "images/card",
                                        "btn_decoration", "particle", "sound"}));
    EXPECT_NE(running<LoadingLayer>(), nullptr);
    // The canvas seam the program's c(X,Y,FLAGS) points go through.
    EXPECT_TRUE(_app.supportsCanvasPoints());
    Vec2 p = _app.canvasToScene(Vec2(703, 65), false, true, false, false);
    EXPECT_NEAR(p.x, tall ? 831 : 703, 0.01);
    EXPECT_NEAR(p.y, 65, 0.01);

    _h->wait(0.9);
    EXPECT_NE(running<LoadingLayer>(), nullptr);
    _h->wait(0.2);
    EXPECT_NE(running<MainMenuLayer>(), nullptr);
    // The menu asked for its music once; the loading screen's repeat changed nothing.
    EXPECT_EQ(count("music.play bg_JAMJ015.mp3"), 1);
}

TEST_P(AppTest, MenuButtonsComeWithTheCoupleAndTheSoundSwitchShowsItself) {
    _h->wait(1.1);
    EXPECT_EQ(button(MainMenuLayer::kStart), nullptr);  // the couple is still on its way
    toMenu();
    ASSERT_NE(button(MainMenuLayer::kStart), nullptr);
    ASSERT_NE(button(MainMenuLayer::kFavorite), nullptr);
    Button* sound = button(MainMenuLayer::kSound);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getPictureName(), "btn_sound.png");
    _h->tapNode(sound);
    EXPECT_EQ(button(MainMenuLayer::kSound), sound);  // the same button, its frame changed
    EXPECT_EQ(sound->getPictureName(), "btn_sound_off.png");
    EXPECT_FALSE(SoundPlayer::getInstance().getBgMusic());
    // The favorites button opens the gallery over the menu.
    _h->tapNode(button(MainMenuLayer::kFavorite));
    GalleryLayer* gallery = nullptr;
    for (lace::Node* c : running<MainMenuLayer>()->getChildren())
        if (auto* g = dynamic_cast<GalleryLayer*>(c)) gallery = g;
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->getLocalZOrder(), 4);
    _h->keyBack();
    _h->step();
    bool stillOpen = false;
    for (lace::Node* c : running<MainMenuLayer>()->getChildren())
        stillOpen = stillOpen || dynamic_cast<GalleryLayer*>(c) != nullptr;
    EXPECT_FALSE(stillOpen);

    // A new menu with the switch off shows it off from the start and stays silent. Another
    // track asked for meanwhile, so that the menu's own is not simply the one already on.
    SoundPlayer::getInstance().playBackGroundMusic("a track of another screen.mp3");
    sounds.clear();
    GameControl::getInstance().changeScene(MainMenuLayer::scene());
    _h->wait(2.2);
    EXPECT_EQ(button(MainMenuLayer::kSound)->getPictureName(), "btn_sound_off.png");
    EXPECT_EQ(count("music.play"), 0);
    // Background and back with the switch off start nothing.
    _h->runner().enterBackground();
    _h->runner().enterForeground();
    EXPECT_EQ(count("music.play"), 0);
    EXPECT_EQ(count("music.pause"), 1);
    EXPECT_EQ(count("music.resume"), 1);
    SoundPlayer::getInstance().setMusic();
}

TEST_P(AppTest, BackTwiceOpensOneQuitDialogAndYesQuits) {
    MainMenuLayer* menu = toMenu();
    ASSERT_NE(menu, nullptr);
    _h->keyBack();
    auto dialogs = [&] {
        int n = 0;
        for (lace::Node* c : menu->getChildren())
            n += dynamic_cast<Dialog*>(c) != nullptr;
        return n;
    };
    EXPECT_EQ(dialogs(), 1);
    _h->keyBack();  // closes it with button 1
    _h->wait(0.4);
    EXPECT_EQ(dialogs(), 0);
    EXPECT_FALSE(lace::Director::getInstance()->isEnded());

    _h->keyBack();
    _h->wait(0.3);
    Dialog* dialog = nullptr;
    for (lace::Node* c : menu->getChildren())
        if (auto* d = dynamic_cast<Dialog*>(c)) dialog = d;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), 2);
    _h->tapNode(dialog->getBtnYes());
    _h->wait(0.3);
    EXPECT_TRUE(lace::Director::getInstance()->isEnded());
}

TEST_P(AppTest, StartBuildsTheGameSceneWithoutRestartingTheMusic) {
    toMenu();
    // The news popup belonged to the first menu of the run.
    EXPECT_FALSE(GameControl::getInstance().takeFirstMenu());
    int musicBefore = count("music.play");
    _h->tapNode(button(MainMenuLayer::kStart));
    _h->step(2);
    EXPECT_EQ(count("effect.play start.mp3"), 1);
    auto* game = dynamic_cast<GameScene*>(lace::Director::getInstance()->getRunningScene());
    ASSERT_NE(game, nullptr);
    EXPECT_NE(GameControl::getInstance().getStepHost(), nullptr);
    EXPECT_EQ(running<MainMenuLayer>(), nullptr);
    // Back on a new menu the same music goes on; the news popup was the first menu's. It is
    // the home screen again: the back key asks whether to quit.
    gametest::LogRecorder log;
    GameControl::getInstance().changeScene(MainMenuLayer::scene());
    _h->step(2);
    EXPECT_EQ(count("music.play"), musicBefore);
    EXPECT_FALSE(log.has("newsPopup"));
    EXPECT_NE(running<MainMenuLayer>(), nullptr);
    _h->keyBack();
    _h->wait(0.3);
    gametest::SceneDump d(*_h);
    EXPECT_EQ(d.all([](const gametest::Json& n) {
                   return n["text"].text == "Are you sure you want to exit this game";
               }).size(),
              1u);
}

// The menu once the couple has arrived, as the dump shows it: the three buttons in a row
// 200 above the screen's bottom, under the couple on every shape, over the title picture.
TEST_P(AppTest, TheMenuIsLaidOutAsOneTable) {
    toMenu();
    gametest::SceneDump d(*_h);
    struct Row {
        const char* picture;
        Vec2 at;  // canvas point
        bool bottom;
        int z, tag;
    };
    const Row rows[] = {
        {"start.jpg", {384, 512}, false, -1, -1},
        {"btn_start.png", {384, 200}, true, 1, MainMenuLayer::kStart},
        {"btn_favorite.png", {594, 200}, true, 1, MainMenuLayer::kFavorite},
        {"btn_sound.png", {174, 200}, true, 1, MainMenuLayer::kSound},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.picture);
        const gametest::Json* n = d.picture(r.picture);
        ASSERT_NE(n, nullptr);
        const Vec2 at = VisibleRect::getRealPoint(r.at.x, r.at.y, false, r.bottom);
        EXPECT_NEAR((*n)["x"].number, at.x, 1e-3);
        EXPECT_NEAR((*n)["y"].number, at.y, 1e-3);
        EXPECT_EQ((*n)["z"].number, r.z);
        EXPECT_EQ((*n)["tag"].number, r.tag);
        EXPECT_TRUE((*n)["visible"].boolean);
    }
    // The couple (a child of the picture, scaled with it) stands above the buttons.
    const gametest::Json* couple = d.picture("couple.png");
    ASSERT_NE(couple, nullptr);
    EXPECT_GT(d.box(couple).getMinY(), d.box(d.picture("btn_start.png")).getMaxY())
        << "the couple reaches down to the buttons";
}

// On a host with a more-games page (a device's) the menu has the button, and it lies under
// the quit question's dimming and the gallery's, as the menu's own buttons do: drawn before
// them, and a finger on it then reaches the dimming, not the page. The desktop program's
// host has no page, so there the menu has no such button at all.
TEST_P(AppTest, TheMoreGamesButtonLiesUnderTheDimmingOfTheQuitQuestionAndTheGallery) {
    {
        toMenu();
        gametest::SceneDump menu(*_h);
        EXPECT_TRUE(menu.all([](const gametest::Json& n) {
                            return n["class"].text == "MoreGameBtn";
                        }).empty());
    }
    auto shown = gametest::MoreGamesHost::install();
    GameControl::getInstance().changeScene(MainMenuLayer::scene());
    _h->wait(2.5);
    MainMenuLayer* menu = running<MainMenuLayer>();
    ASSERT_NE(menu, nullptr);
    MoreGameBtn* more = nullptr;
    for (lace::Node* c : menu->getChildren())
        if (auto* m = dynamic_cast<MoreGameBtn*>(c)) more = m;
    ASSERT_NE(more, nullptr);
    const Vec2 onMore = more->convertToWorldSpace(
        Vec2(more->getContentSize().width / 2, more->getContentSize().height / 2));
    struct Case {
        const char* what;
        std::function<void()> open;
        const char* cover;
    };
    const Case cases[] = {
        {"the quit question", [&] { _h->keyBack(); }, "Dialog"},
        {"the gallery", [&] { _h->tapScene(button(MainMenuLayer::kFavorite)->getPosition()); },
         "GalleryLayer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        _h->wait(0.5);
        gametest::SceneDump d(*_h);
        auto order = d.all([&](const gametest::Json& n) {
            return n["class"].text == "MoreGameBtn" || n["class"].text == c.cover;
        });
        ASSERT_EQ(order.size(), 2u);
        EXPECT_EQ((*order[0])["class"].text, "MoreGameBtn") << "drawn first, under the cover";
        _h->tapScene(onMore);
        EXPECT_EQ(*shown, 0) << "the finger reached the page through the dimming";
        _h->keyBack();
        _h->wait(0.5);
    }
    SystemFunctionManager::destroyInstance();
}

INSTANTIATE_TEST_SUITE_P(Frames, AppTest,
                         ::testing::Values(lace::Size(1080, 1920), lace::Size(1536, 2048)));
