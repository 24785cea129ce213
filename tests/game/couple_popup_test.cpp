// The couple popup: what it offers in the three situations, the choice and the call back.
#include "CouplePicker.h"
#include "dress_fixtures.h"
#include "framework/VisibleRect.h"
#include "widgets/Button.h"

using lace::Vec2;

namespace {

// AssetFixture starts a test with cleared game data and human 0 selected; make then adds the
// finished figures a case needs. Humans 0 and 1 are the brides, 2 and 3 the grooms, so a number
// divided by 2 gives the role.
class CouplePopupTest : public gametest::AssetFixture {
protected:
    // Writes the default picture of a figure, which marks it as made.
    static void make(int human) {
        // saveHumanPicture takes no figure, so the selection has to be set first. It stays changed
        // after make returns.
        GameData::setHuman(human);
        GameData::saveHumanPicture();
    }
    // Keeps the child order, which the tests rely on when they index the result; children that are
    // not buttons are skipped.
    static std::vector<Button*> buttons(CouplePicker* popup) {
        std::vector<Button*> v;
        for (lace::Node* c : popup->getButtonLayer()->getChildren())
            if (auto* b = dynamic_cast<Button*>(c)) v.push_back(b);
        return v;
    }
};

// x and y are canvas units; they go through getRealPoint before they are compared, because the
// real position depends on the frame.
struct Offer {
    int tag;
    float x, y;
};

TEST_F(CouplePopupTest, OffersWhatHasNotBeenMadeYet) {
    struct Case {
        const char* name;
        std::vector<int> made;
        std::vector<Offer> offers;
    };
    // A role without a made figure gets a row of two pictures; with both roles made, the brides
    // are offered again. A single row sits at canvas height 512, two rows at 784 and 302.
    const std::vector<Case> cases = {
        {"neither made", {}, {{0, 214, 784}, {1, 568, 784}, {2, 214, 302}, {3, 568, 302}}},
        {"the bride made", {1}, {{2, 214, 512}, {3, 568, 512}}},
        {"the groom made", {3}, {{0, 214, 512}, {1, 568, 512}}},
        {"both made", {0, 2}, {{0, 214, 512}, {1, 568, 512}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Figures made for the previous case would otherwise still count as made.
        GameData::clearData();
        for (int h : c.made)
            make(h);
        CouplePicker* popup = CouplePicker::create();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getLocalZOrder(), 300);
        EXPECT_EQ(popup->getDisplayedOpacity(), 125);
        auto got = buttons(popup);
        ASSERT_EQ(got.size(), c.offers.size());
        for (size_t i = 0; i < got.size(); ++i) {
            const Offer& o = c.offers[i];
            EXPECT_EQ(got[i]->getTag(), o.tag);
            EXPECT_EQ(got[i]->getPictureName(), "icon_human" + std::to_string(o.tag) + ".png");
            EXPECT_EQ(got[i]->getPosition(), VisibleRect::getRealPoint(o.x, o.y));
            // The right-hand picture of a row carries the row's question, centred on its
            // left edge (canvas x 384), under the overlay.
            const bool right = o.tag % 2 == 1;
            // The overlay is the last child on both sides, while child 0 is the heading on the
            // right-hand picture only.
            ASSERT_EQ(got[i]->getChildrenCount(), right ? 2u : 1u);
            if (right) {
                auto* heading = dynamic_cast<lace::Label*>(got[i]->getChildren()[0]);
                ASSERT_NE(heading, nullptr);
                EXPECT_EQ(heading->getString(), o.tag < 2 ? "Who is the bride?" : "Who is the groom?");
                EXPECT_EQ(heading->getLanguage(), "en");
                EXPECT_EQ(heading->getPosition(), Vec2(0, got[i]->getContentSize().height - 44));
                EXPECT_TRUE(heading->textFits());
            }
            auto* overlay = static_cast<lace::Sprite*>(got[i]->getChildren().back());
            // Tags 0 and 1 give human_unlock0.png, tags 2 and 3 give human_unlock1.png.
            EXPECT_EQ(overlay->getPictureName(),
                      "human_unlock" + std::to_string(o.tag / 2) + ".png");
            EXPECT_EQ(overlay->getAnchorPoint(), Vec2(0, 0));
        }
        EXPECT_EQ(popup->getOverlays().size(), c.offers.size());
    }
}

TEST_F(CouplePopupTest, AChoiceIsRecordedAndCalledBackAfterThePopupHasGone) {
    GameData::setHuman(1);  // bride 1 chosen in an earlier game
    make(1);
    CouplePicker* popup = CouplePicker::create();
    ASSERT_NE(popup, nullptr);
    int calls = 0;
    popup->callback = [&] {
        ++calls;
        // The popup leaves the scene before it calls back, yet the object must still be alive at
        // this point.
        EXPECT_EQ(popup->getParent(), nullptr);
    };
    _scene->addChild(popup);
    h().step();
    // With bride 1 made the popup holds only tags 2 and 3, so index 1 is groom 3.
    Button* groom3 = buttons(popup)[1];
    ASSERT_EQ(groom3->getTag(), 3);
    h().tapNode(groom3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(GameData::getHuman(), 3);
    EXPECT_FALSE(GameData::isBride());
    // The bride's index and hair stay those of bride 1.
    EXPECT_EQ(GameData::getBrideIndex(), 1);
    EXPECT_EQ(GameData::getBrideHairPath(), "famale_hair/f_hair1_1.png");
}

TEST_F(CouplePopupTest, TheVeilSwallowsTouchesOutsideTheButtons) {
    gametest::Recorder below;
    Button* under = Button::create("icon_human0.png");
    ASSERT_NE(under, nullptr);
    under->setOnClickListener(&below);
    under->setPosition(VisibleRect::getRealPoint(384, 100));
    // Order 0 puts this button beneath the popup, whose own order is 300, and canvas height 100
    // lies below the lower row of pictures.
    _scene->addChild(under, 0);
    CouplePicker* popup = CouplePicker::create();
    int calls = 0;
    popup->callback = [&] { ++calls; };
    _scene->addChild(popup);
    h().step();
    h().tapNode(under);
    EXPECT_TRUE(below.events.empty());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(popup->getParent(), _scene);
}

}  // namespace
