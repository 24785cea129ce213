// The ceremony and the photo booth on the real asset pack, once on a phone and once on a
// tablet frame: a made bride and groom, the desktop host's storage and camera, the game
// scene with the ceremony as its step, and what the tests press and read there.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "Autoplay.h"
#include "CameraHelper.h"
#include "FigurePicture.h"
#include "GameControl.h"
#include "CeremonyLayer.h"
#include "codebase/core/platform/systemfunction/CameraHost.h"
#include "codebase/core/platform/systemfunction/SystemFunctionManager.h"
#include "desktop/bridges/CameraHost_Desktop.h"
#include "desktop/bridges/SystemFunctionManager_Desktop.h"
#include "dress_fixtures.h"
#include "framework/GameScene.h"
#include "framework/Dialog.h"
#include "framework/WeddingStepHost.h"
#include "framework/SoundPlayer.h"
#include "widgets/Button.h"

namespace gametest {

class CeremonyFixture : public AssetFixture, public ::testing::WithParamInterface<lace::Size> {
protected:
    void SetUp() override {
        useFrame(GetParam());
        AssetFixture::SetUp();
        std::filesystem::create_directories(storageDir());
        lace::FileUtils::getInstance()->setStorageRoot(storageDir());
        SystemFunctionManager::install(new SystemFunctionManager_Desktop());
        camera = new CameraHost_Desktop();
        CameraHost::install(camera);
        if (!SoundPlayer::getInstance().getBgMusic()) SoundPlayer::getInstance().setMusic();
        // Whatever an earlier test left playing, each test hears its own tracks start.
        SoundPlayer::getInstance().playBackGroundMusic("a track of an earlier test.mp3");
        sounds.clear();
    }
    void TearDown() override {
        CameraHelper::getInstance().setCaptureCall(nullptr);
        CameraHost::install(nullptr);
        SystemFunctionManager::destroyInstance();
        AssetFixture::TearDown();
    }
    std::string storageDir() const { return _dir / "storage"; }
    std::string dataDir() const { return _dir / "data"; }
    std::string frameName() const {
        return std::to_string(static_cast<int>(GetParam().width)) + "x" +
               std::to_string(static_cast<int>(GetParam().height));
    }

    // The wedding so far: the default bride and groom pictures.
    void makeCouple(bool bride = true, bool groom = true) {
        if (groom) {
            GameData::setHuman(2);
            GameData::saveHumanPicture();
        }
        if (bride) {
            GameData::setHuman(0);
            GameData::saveHumanPicture();
        }
    }
    // A stored cake (a cake on its stand) and card (717 x 624), as their screens leave them.
    void storeCakeAndCard(bool storeCake = true, bool storeCard = true) {
        lace::Sprite* stand = lace::Sprite::create("cake_stand0.png");
        lace::Sprite* cake = lace::Sprite::create("cake0.png");
        lace::Sprite* card = lace::Sprite::create("card0.png");
        ASSERT_TRUE(stand && cake && card);
        const lace::Size s = stand->getContentSize(), c = cake->getContentSize();
        const int w = static_cast<int>(std::max(s.width, c.width));
        const int h = static_cast<int>(s.height + c.height * 0.8f);
        lace::Node* both = lace::Node::create();
        stand->setPosition(w / 2.0f, s.height / 2);
        cake->setPosition(w / 2.0f, h - c.height / 2);
        both->addChild(stand);
        both->addChild(cake);
        if (storeCake) GameData::setCakePicture(FigurePicture::render(both, w, h));
        card->setPosition(717 / 2.0f, 624 / 2.0f);
        card->setScale(
            std::min(717 / card->getContentSize().width, 624 / card->getContentSize().height));
        if (storeCard) GameData::setCardPicture(FigurePicture::render(card, 717, 624));
        ASSERT_EQ(std::filesystem::exists(dataDir() + "/cakeCache.png"), storeCake);
        ASSERT_EQ(std::filesystem::exists(dataDir() + "/cardCache.png"), storeCard);
    }
    // The game scene with the ceremony on, as the church opens it.
    void openCeremony() {
        GameScene* scene = GameScene::create();
        host = WeddingStepHost::create();
        scene->setOper(host);
        GameControl::getInstance().changeScene(scene);
        h().step(2);
        GameControl::getInstance().goTo(StepId::Ceremony);
        h().step(2);
        ASSERT_NE(ceremony(), nullptr);
    }
    template <typename T>
    T* current() const {
        return host ? dynamic_cast<T*>(host->getCurrentStep()) : nullptr;
    }
    CeremonyLayer* ceremony() const { return current<CeremonyLayer>(); }
    Dialog* dialog() const {
        if (!host) return nullptr;
        for (lace::Node* c : host->getChildren())
            if (auto* d = dynamic_cast<Dialog*>(c)) return d;
        return nullptr;
    }
    static std::string textOf(Dialog* d) {
        if (!d) return "";
        for (lace::Node* c : d->getBackground()->getChildren())
            if (auto* label = dynamic_cast<lace::Label*>(c)) return label->getString();
        return "";
    }
    void press(Button* b) {
        ASSERT_NE(b, nullptr);
        auto p = Autoplay::pressPoint(b);
        ASSERT_TRUE(p.has_value()) << b->getPictureName();
        h().tapScene(*p);
    }
    // Waits for the dialog to open, presses yes (0) or no (1), waits for it to close.
    void answer(int button) {
        h().wait(0.3);
        Dialog* d = dialog();
        ASSERT_NE(d, nullptr);
        press(button == 0 ? d->getBtnYes() : d->getBtnNo());
        h().wait(0.3);
    }
    bool inputOn() const {
        return lace::Director::getInstance()->getEventDispatcher()->isEnabled();
    }
    std::string lastMusic() const {
        for (auto it = sounds.rbegin(); it != sounds.rend(); ++it)
            if (it->rfind("music.play ", 0) == 0) return it->substr(11, it->find(' ', 11) - 11);
        return "";
    }
    // Regular files under a folder, relative, sorted.
    static std::vector<std::string> filesUnder(const std::string& dir) {
        std::vector<std::string> out;
        if (!std::filesystem::is_directory(dir)) return out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
            if (e.is_regular_file())
                out.push_back(std::filesystem::relative(e.path(), dir).string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Runs `during` with every file write past `bytes` failing, as on a full storage.
    static void withFullStorage(size_t bytes, const std::function<void()>& during) {
        struct rlimit saved;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        struct rlimit tiny = saved;
        tiny.rlim_cur = bytes;
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        during();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }
    // A picture saved on screen as pixels of the frame: a scene point to a screenshot pixel.
    lace::Vec2 toPixels(const lace::Vec2& scene) const {
        lace::GLView* view = _h->getView();
        lace::Vec2 o = view->getVisibleOrigin();
        float s = GetParam().width / view->getVisibleSize().width;
        return lace::Vec2((scene.x - o.x) * s, GetParam().height - (scene.y - o.y) * s);
    }
    lace::RefPtr<lace::Image> shot(const std::string& what) {
        auto image = h().screenshot();
        EXPECT_TRUE(image->saveToFile(
            lace::test::testOutputDir() + "/" + what + "_" + frameName() + ".png", false));
        return image;
    }

    WeddingStepHost* host = nullptr;
    CameraHost_Desktop* camera = nullptr;
};

inline lace::Color4B pixelAt(lace::Image* image, int x, int y) {
    x = std::clamp(x, 0, image->getWidth() - 1);
    y = std::clamp(y, 0, image->getHeight() - 1);
    const unsigned char* p = image->getData() + (size_t(y) * image->getWidth() + x) * 4;
    return lace::Color4B(p[0], p[1], p[2], p[3]);
}

inline int colourDistance(lace::Color4B a, lace::Color4B b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

}  // namespace gametest
