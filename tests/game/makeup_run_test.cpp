// The bride made up through real touches on both frame shapes, with a picture of every stage,
// and her made-up face on the map's march, in dress-up and in the march into the church.
// The pictures are left in the test output folder (makeup_<frame>_<what>.png).
#include "BaseDressLayer.h"
#include "CouplePicker.h"
#include "Woman.h"
#include "framework/Dialog.h"
#include "makeup_fixture.h"
#include "widgets/ClothesRail.h"
#include "widgets/AlphaButton.h"

using lace::Vec2;

namespace {

// Plays one bride from a new game to the couple's march in a single test, so later checks rest on
// what the earlier steps left behind. The inherited gestures bring the makeup screen forward stage
// by stage; from the map on, the test asks the host for its current step and casts it again after
// a change of screen. A gesture made too early finds no tool, list or dialog and fails there.
// Pictures are taken along the way, and a walk of the node tree tells whether the saved face is on
// show.
class MakeUpRun : public gametest::MakeUpFixture {
protected:
    void shot(const std::string& what) {
        auto image = h().screenshot();
        // The frame size is part of the name so that the two instances do not overwrite each
        // other's pictures: the first one begins with makeup_1080x1920_0_dirty.png.
        const std::string name = lace::test::testOutputDir() + "/makeup_" +
                                 std::to_string(static_cast<int>(GetParam().width)) + "x" +
                                 std::to_string(static_cast<int>(GetParam().height)) + "_" +
                                 what + ".png";
        EXPECT_TRUE(image->saveToFile(name, false)) << name;
    }
    template <typename T>
    T* current() const {
        return dynamic_cast<T*>(host->getCurrentStep());
    }
    // Button 0 is yes and any other value is no. The search runs on to the end, so with several
    // dialogs on the host the last child is the one answered.
    void answer(int button) {
        h().wait(0.3);
        Dialog* dialog = nullptr;
        for (lace::Node* c : host->getChildren())
            if (auto* d = dynamic_cast<Dialog*>(c)) dialog = d;
        ASSERT_NE(dialog, nullptr);
        press(button == 0 ? dialog->getBtnYes() : dialog->getBtnNo());
        h().wait(0.3);
    }
    // The made-up face the later screens show: a sprite of the kept picture.
    static bool showsKeptFace(lace::Node* root) {
        // The name is searched for rather than compared whole, so a path in front of it does no
        // harm. A sprite with another picture still has its children searched below.
        if (auto* s = dynamic_cast<lace::Sprite*>(root);
            s && s->getPictureName().find("womanFaceCache.png") != std::string::npos)
            return true;
        for (lace::Node* c : root->getChildren())
            if (showsKeptFace(c)) return true;
        return false;
    }
};

TEST_P(MakeUpRun, EveryStageAndTheMadeUpFaceLaterOn) {
    // The church house opens from this key; with it stored beforehand, the march is reached
    // without playing the cake and card steps.
    GameData::setGameData("church_key", true);
    open(0);
    h().wait(0.2);
    shot("0_dirty");
    dropHeadband();
    foam();
    shot("0_foam");
    showerBubbles();
    shot("0_clean");
    pressNext();
    settle();
    shot("1_masks");
    pickMask(4);
    paintMask();
    h().wait(0.3);
    shot("1_mask");
    pressNext();
    settle();
    press(itemOf(screen()->eyeMasking().list(), 0));
    settle();
    shot("2_eye_mask");
    pressNext();
    settle();
    stroke(screen()->rinsing().shower(), rinsePath(110));
    // Shorter than the 1.9 s rinseToMakeup() waits at this point, to picture the masks while they
    // peel; settle() then waits for the rest.
    h().wait(1.5);
    shot("3_peel");
    settle();
    shot("3_rinsed");
    pressNext();
    settle();
    // Indexed by category: category 0 takes colour 3, category 1 colour 2, and so on. Within a
    // category the order is list, colour, stroke, since paintCategory() needs the canvas to exist.
    const int colours[kCategoryCount] = {3, 2, 1, 3, 2};
    for (int c = 0; c < kCategoryCount; ++c) {
        pickCategory(c);
        if (c == 0) shot("4_colours");
        pickColour(colours[c]);
        paintCategory(c);
    }
    h().wait(0.3);
    shot("4_made_up");
    pressNext();
    h().step();
    ASSERT_NE(current<MapLayer>(), nullptr);
    EXPECT_TRUE(lace::FileUtils::getInstance()->isFileExist(
        lace::FileUtils::getInstance()->getWritablePath() + "womanFaceCache.png"));
    shot("5_map");

    press(static_cast<Button*>(current<MapLayer>()->getMap()->getChildByTag(MapLayer::kDress)));
    h().wait(0.8);
    auto* dress = current<BaseDressLayer>();
    ASSERT_NE(dress, nullptr);
    EXPECT_TRUE(showsKeptFace(dress->getFigure()));
    const auto& rail = dress->getClothList()->getButtons();
    // Item 1 is the one tapped. The buttons from index 2 on are handed over as lying in front of
    // it, so the point found is one they leave free.
    std::vector<AlphaButton*> front;
    for (size_t j = 2; j < rail.size(); ++j)
        front.push_back(static_cast<AlphaButton*>(rail[j].get()));
    auto p = Autoplay::pressPoint(rail[1].get(), front);
    ASSERT_TRUE(p.has_value());
    h().tapScene(*p);
    h().wait(0.5);
    shot("6_dress_up");
    // The first press leaves this same screen current, so the pointer is still good for the second
    // press, which brings back the map.
    press(static_cast<Button*>(dress->getChildByTag(BaseDressLayer::kNextButton)));
    h().wait(0.7);
    press(static_cast<Button*>(dress->getChildByTag(BaseDressLayer::kNextButton)));
    h().step(2);
    ASSERT_NE(current<MapLayer>(), nullptr);

    // The church with a groom in his default look: the couple marches in.
    press(
        static_cast<Button*>(current<MapLayer>()->getMap()->getChildByTag(MapLayer::kChurch)));
    // Yes to preparing the missing partner opens the couple popup; tag 2 there is a groom, and the
    // no that follows skips grooming him.
    answer(0);
    CouplePicker* popup = nullptr;
    for (lace::Node* c : current<MapLayer>()->getChildren())
        if (auto* pp = dynamic_cast<CouplePicker*>(c)) popup = pp;
    ASSERT_NE(popup, nullptr);
    press(static_cast<Button*>(popup->getButtonLayer()->getChildByTag(2)));
    h().step();
    answer(1);
    // With the 0.3 s answer() has already waited after its tap, the picture is taken about 0.75 s
    // after the no.
    h().wait(0.45);
    shot("7_march");
    EXPECT_TRUE(showsKeptFace(current<MapLayer>()->getMap()));
}

INSTANTIATE_TEST_SUITE_P(Frames, MakeUpRun,
                         ::testing::Values(lace::Size(1080, 1920), lace::Size(1536, 2048)),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
