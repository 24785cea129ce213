// A dressing run through real taps on two frame shapes, with screenshots at the rail, at
// the accessories and in the march into the church, where the dressed bride shows.
#include "Autoplay.h"
#include "BaseDressLayer.h"
#include "CouplePicker.h"
#include "MapLayer.h"
#include "GameControl.h"
#include "Woman.h"
#include "dress_fixtures.h"
#include "framework/GameScene.h"
#include "framework/Dialog.h"
#include "framework/WeddingStepHost.h"
#include "widgets/ClothesRail.h"
#include "widgets/ItemList.h"
#include "widgets/AlphaButton.h"

using lace::Vec2;

namespace {

// Every test runs once per frame size given at the end. The helpers read the screen from the
// host's current step and drive it with taps on scene points, so a run follows whichever step the
// host has moved to.
class DressingRun : public gametest::AssetFixture,
                    public ::testing::WithParamInterface<lace::Size> {
protected:
    void SetUp() override {
        // The frame is chosen before the base set-up runs, so that set-up already works with this
        // run's size.
        useFrame(GetParam());
        AssetFixture::SetUp();
    }
    // The frame size is part of the name, as in dressing_1080x1920_rail.png, so the runs don't
    // overwrite each other's pictures.
    std::string shotName(const char* what) const {
        return lace::test::testOutputDir() + "/dressing_" +
               std::to_string(static_cast<int>(GetParam().width)) + "x" +
               std::to_string(static_cast<int>(GetParam().height)) + "_" + what + ".png";
    }
    lace::RefPtr<lace::Image> shot(const char* what) {
        auto image = h().screenshot();
        EXPECT_TRUE(image->saveToFile(shotName(what), false));
        return image;
    }
    template <typename T>
    T* current() const {
        // Null when the host shows a step of another type, so the lookup doubles as a check of
        // which screen is up.
        return dynamic_cast<T*>(host->getCurrentStep());
    }
    // The front list names buttons lying over b, for the choice of the tap point. A failed ASSERT
    // leaves only this helper; the test body carries on after it.
    void press(Button* b, const std::vector<AlphaButton*>& front = {}) {
        ASSERT_NE(b, nullptr);
        auto p = Autoplay::pressPoint(b, front);
        ASSERT_TRUE(p.has_value()) << b->getPictureName();
        h().tapScene(*p);
    }
    // Pixels that differ between two pictures inside a scene rectangle.
    int changedPixels(lace::Image* a, lace::Image* b, const lace::Rect& scene) const {
        // Pixel rows count downwards, so the rectangle's top edge gives the smaller y: rows run
        // from hi.y to lo.y. The bounds are clamped to a alone, so b must be at least as large.
        const Vec2 lo = toPixels(scene.origin),
                   hi = toPixels(scene.origin + Vec2(scene.size.width, scene.size.height));
        int n = 0;
        for (int y = std::max(0, (int)hi.y); y < std::min(a->getHeight(), (int)lo.y); ++y)
            for (int x = std::max(0, (int)lo.x); x < std::min(a->getWidth(), (int)hi.x); ++x) {
                const unsigned char* p = a->getData() + (y * a->getWidth() + x) * 4;
                const unsigned char* q = b->getData() + (y * b->getWidth() + x) * 4;
                // Channel differences are summed and alpha is ignored: 10, 10 and 10 make 30 and
                // don't count, 10, 10 and 11 do.
                n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30;
            }
        return n;
    }
    // A scene point as a pixel of the frame (origin top left).
    Vec2 toPixels(const Vec2& scene) const {
        lace::GLView* view = _h->getView();
        Vec2 o = view->getVisibleOrigin();
        // One scale, taken from the width, serves both axes. With a visible width of 540 in a
        // 1080x1920 frame it is 2, and a point (10, 20) from the visible origin lands on pixel
        // (20, 1880).
        float s = GetParam().width / view->getVisibleSize().width;
        return Vec2((scene.x - o.x) * s, GetParam().height - (scene.y - o.y) * s);
    }

    CouplePicker* findPopup() const {
        MapLayer* map = current<MapLayer>();
        if (!map) return nullptr;
        for (lace::Node* c : map->getChildren())
            if (auto* p = dynamic_cast<CouplePicker*>(c)) return p;
        return nullptr;
    }
    void answer(int button) {
        h().wait(0.3);
        Dialog* dialog = nullptr;
        // There is no break, so the last dialog among the children is the one answered.
        for (lace::Node* c : host->getChildren())
            if (auto* d = dynamic_cast<Dialog*>(c)) dialog = d;
        ASSERT_NE(dialog, nullptr);
        press(button == 0 ? dialog->getBtnYes() : dialog->getBtnNo());
        h().wait(0.3);
    }

    // Null until the test body creates it; current() and answer() need it set.
    WeddingStepHost* host = nullptr;
};

TEST_P(DressingRun, TheDressedBrideOnTheRailAtTheAccessoriesAndInTheMarch) {
    GameData::setGameData("dress_key", true);
    GameData::setGameData("church_key", true);
    GameScene* scene = GameScene::create();
    host = WeddingStepHost::create();
    scene->setOper(host);
    GameControl::getInstance().changeScene(scene);
    h().step(2);
    CouplePicker* popup = findPopup();
    ASSERT_NE(popup, nullptr);
    press(static_cast<Button*>(popup->getButtonLayer()->getChildByTag(0)));
    h().step();
    press(static_cast<Button*>(current<MapLayer>()->getMap()->getChildByTag(MapLayer::kDress)));
    h().wait(0.8);
    BaseDressLayer* dress = current<BaseDressLayer>();
    ASSERT_NE(dress, nullptr);
    // The baseline, taken before any dress is tapped.
    auto undressed = h().screenshot();
    const auto& rail = dress->getClothList()->getButtons();
    std::vector<AlphaButton*> front;
    for (size_t j = 2; j < rail.size(); ++j)
        front.push_back(static_cast<AlphaButton*>(rail[j].get()));
    press(rail[1].get(), front);
    h().wait(0.5);
    auto onRail = shot("rail");
    auto* bride = static_cast<Woman*>(dress->getFigure());
    // Taken once and used for both comparisons, so they count over the same area.
    const lace::Rect figureArea = bride->getBody()->getBoundingBox();
    EXPECT_GT(changedPixels(undressed.get(), onRail.get(), figureArea), 2000);

    press(static_cast<Button*>(dress->getChildByTag(BaseDressLayer::kNextButton)));
    h().wait(0.7);
    auto* bar = static_cast<ItemList*>(dress->getChildByTag(BaseDressLayer::kCategoryBar));
    for (int c = 0; c < 4; ++c) {
        press(bar->getButtons()[c].get());
        h().step(2);
        // The item list is fetched anew after each category tap, and its last entry is worn.
        press(dress->getItemList()->getButtons().back().get());
        h().wait(0.3);
    }
    EXPECT_NE(bride->getVeil(), nullptr);
    EXPECT_NE(bride->getGlove(), nullptr);
    EXPECT_NE(bride->getNeck(), nullptr);
    h().wait(1.0);
    auto accessories = shot("accessories");
    // Compared with the rail picture, so the change made by the dress itself isn't counted again.
    EXPECT_GT(changedPixels(onRail.get(), accessories.get(), figureArea), 500);

    // The first press of this button stayed in the dress layer; this one leads back to the map.
    press(static_cast<Button*>(dress->getChildByTag(BaseDressLayer::kNextButton)));
    h().step(2);
    ASSERT_NE(current<MapLayer>(), nullptr);
    shot("map");
    // The church, a groom in his default look, and the march shows the couple.
    press(
        static_cast<Button*>(current<MapLayer>()->getMap()->getChildByTag(MapLayer::kChurch)));
    answer(0);
    popup = findPopup();
    ASSERT_NE(popup, nullptr);
    press(static_cast<Button*>(popup->getButtonLayer()->getChildByTag(2)));
    h().step();
    answer(1);
    // answer() has already waited 0.3 after its tap, so the picture comes about 0.75 after it.
    h().wait(0.45);
    auto march = shot("march");
    MapLayer* map = current<MapLayer>();
    ASSERT_NE(map, nullptr);
    int couple = 0;
    // With no node at order 60 the count stays 0 and the check below fails.
    for (lace::Node* n : map->getMap()->getChildren())
        if (n->getLocalZOrder() == 60) couple = static_cast<int>(n->getChildrenCount());
    EXPECT_GE(couple, 2);
}

INSTANTIATE_TEST_SUITE_P(Frames, DressingRun,
                         ::testing::Values(lace::Size(1080, 1920), lace::Size(1536, 2048)),
                         [](const auto& info) {
                             // The cast to int keeps the decimal point out, which a test name may
                             // not contain.
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
