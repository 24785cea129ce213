// The cake and card screens on the real asset pack, on a phone and a tablet frame: a game
// on the map with the houses open, the two ways in (the map's house, the ceremony's empty
// table), and presses where a finger would land.
#pragma once

#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "Autoplay.h"
#include "BaseDecorationLayer.h"
#include "MapLayer.h"
#include "GameControl.h"
#include "dress_fixtures.h"
#include "framework/GameScene.h"
#include "framework/VisibleRect.h"
#include "framework/Dialog.h"
#include "framework/WeddingStepHost.h"
#include "framework/SoundPlayer.h"
#include "widgets/Button.h"
#include "widgets/GridView.h"

class CakeLayer;

namespace gametest {

class DecorationFixture : public AssetFixture, public ::testing::WithParamInterface<lace::Size> {
protected:
    lace::test::Harness::Config config() override {
        useFrame(GetParam());
        return AssetFixture::config();
    }
    void SetUp() override {
        AssetFixture::SetUp();
        if (!SoundPlayer::getInstance().getBgMusic()) SoundPlayer::getInstance().setMusic();
    }

    // A game on the map: the bride made, every house up to the church open.
    void startOnMap() {
        for (const char* k : {"dress_key", "cake_key", "card_key"})
            GameData::setGameData(k, true);
        GameData::setHuman(0);
        GameData::saveHumanPicture();
        GameData::setGameStep(GameStep::Dressed);
        GameScene* scene = GameScene::create();
        host = WeddingStepHost::create();
        scene->setOper(host);
        GameControl::getInstance().changeScene(scene);
        h().step(2);
        ASSERT_NE(dynamic_cast<MapLayer*>(host->getCurrentStep()), nullptr);
    }
    // The screen of a house, pressed on the map.
    template <typename T>
    T* openFromMap(MapLayer::HouseTag house) {
        startOnMap();
        auto* map = dynamic_cast<MapLayer*>(host->getCurrentStep());
        if (!map) return nullptr;
        press(map->getHouse(house));
        h().step();
        return dynamic_cast<T*>(host->getCurrentStep());
    }
    // The screen as the ceremony's empty table opens it: the ceremony has marked the game
    // with step 6, then hands the screen over and swaps at once.
    template <typename T>
    T* openFromCeremony() {
        startOnMap();
        GameData::setGameStep(GameStep::Married);
        GameControl::getInstance().goTo(std::is_same_v<T, CakeLayer> ? StepId::Cake : StepId::Card);
        h().step();
        return dynamic_cast<T*>(host->getCurrentStep());
    }
    BaseDecorationLayer* screen() const {
        return dynamic_cast<BaseDecorationLayer*>(host->getCurrentStep());
    }

    // A press where a finger would land on b.
    void press(Button* b) {
        ASSERT_NE(b, nullptr);
        auto p = Autoplay::pressPoint(b);
        ASSERT_TRUE(p.has_value()) << b->getPictureName();
        h().tapScene(*p);
    }
    void choose(int choice) {
        auto buttons = screen()->getChooserButtons();
        ASSERT_LT(choice, static_cast<int>(buttons.size()));
        press(buttons[choice]);
        h().step();
    }
    void openCategory(int index) {
        auto buttons = screen()->getCategoryButtons();
        ASSERT_LT(index, static_cast<int>(buttons.size()));
        press(buttons[index]);
        h().step();
    }
    // The item scrolled wholly into the grid's window first, as a player would, so that
    // the press lands on it and not on a button over the window's lower edge.
    void chooseItem(int index) {
        auto items = screen()->getGridItems();
        ASSERT_LT(index, static_cast<int>(items.size()));
        GridView* grid = screen()->getItemGrid();
        const float itemBottom = items[index]->convertToWorldSpace(lace::Vec2(0, 0)).y;
        const float itemTop = items[index]->convertToWorldSpace(lace::Vec2(0, 160)).y;
        const float windowBottom = grid->convertToWorldSpace(lace::Vec2(0, 0)).y;
        const float windowTop =
            grid->convertToWorldSpace(lace::Vec2(0, grid->getViewSize().height)).y;
        float by = 0;
        if (itemBottom < windowBottom) by = windowBottom - itemBottom;
        if (itemTop > windowTop) by = windowTop - itemTop;
        if (by != 0) {
            // Slowly, and at rest before the lift: no fling.
            const lace::Vec2 from =
                grid->convertToWorldSpace(lace::Vec2(353, grid->getViewSize().height / 2));
            h().downScene(from);
            for (int i = 1; i <= 20; ++i)
                h().moveScene(from + lace::Vec2(0, by * i / 20));
            h().step(3);
            h().upScene(from + lace::Vec2(0, by));
            // A content pulled past its edge eases back first.
            h().wait(0.3);
        }
        press(items[index]);
        h().step();
    }
    // Category (list index) and item in one go.
    void apply(int category, int item) {
        openCategory(category);
        chooseItem(item);
    }
    // A finger put down at from and moved by `by` in even steps, one a frame (points off the
    // frame included), then lifted.
    void slide(lace::Vec2 from, const lace::Vec2& by, int steps) {
        h().downScene(from);
        for (int i = 1; i <= steps; ++i)
            h().moveScene(from + by * (static_cast<float>(i) / steps));
        h().upScene(from + by);
    }
    Dialog* dialog() const {
        for (lace::Node* c : host->getChildren())
            if (auto* d = dynamic_cast<Dialog*>(c)) return d;
        return nullptr;
    }
    // Waits for the dialog to open and presses one of its buttons (0 yes, 1 no).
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
    // A canvas point as a scene point.
    static lace::Vec2 at(float x, float y, bool top = false, bool bottom = false, bool left = false,
                         bool right = false) {
        return VisibleRect::getRealPoint(x, y, top, bottom, left, right);
    }
    static std::string dataFile(const char* name) {
        return lace::FileUtils::getInstance()->getWritablePath() + name;
    }
    static lace::RefPtr<lace::Image> decode(const std::string& file) {
        return lace::Image::createWithImageFile(file);
    }
    // Pictures (and colour tables) that stand in for the pack's: searched first.
    void useFixtureFolder() {
        std::filesystem::create_directories(_dir / "fixture");
        std::vector<std::string> paths = {_dir / "fixture"};
        for (const auto& p : gameSearchPaths())
            paths.push_back(p);
        lace::FileUtils::getInstance()->setSearchPaths(paths);
    }
    // Where a stand-in goes (its folders made).
    std::string fixturePath(const std::string& name) const {
        std::string path = _dir / ("fixture/" + name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        return path;
    }

    WeddingStepHost* host = nullptr;
};

}  // namespace gametest
