// The card screen: its layout, the card shape and the backgrounds clipped to it, the
// colours painted through recoloured bases, the stickers' rectangles, reset, next from the
// map and from the ceremony with the stored card picture, and the back key.
#include "CardsLayer.h"
#include "CeremonyLayer.h"
#include "decoration_fixtures.h"
#include "framework/EventLayer.h"
#include "items/ScribbleNode.h"
#include "scene_dump.h"
#include "widgets/DecorationMoveSprite.h"
#include "widgets/ImageColorSpace.h"
#include "widgets/ItemCategory.h"

using lace::Vec2;

namespace {

// Positions in the row of category buttons, from the left. The category's id is 14 more, so
// kStickers is category 17.
enum ListIndex { kBackgrounds = 0, kColours = 1, kExtras = 2, kStickers = 3 };
// The card canvas in pixels. Its middle, (358.5, 312), comes back below as the place of what is
// drawn into it.
constexpr int kW = 717, kH = 624;

class CardsLayerTest : public gametest::DecorationFixture {
protected:
    // Null as soon as the host shows another step, so the helpers that use it work only while the
    // card screen is open.
    CardsLayer* card() const { return dynamic_cast<CardsLayer*>(host->getCurrentStep()); }
    // A fatal assertion cannot stand in a function that returns a value, so this one only records
    // the failure and each test asserts the pointer again before using it.
    CardsLayer* openCard() {
        CardsLayer* c = openFromMap<CardsLayer>(MapLayer::kCard);
        EXPECT_NE(c, nullptr);
        return c;
    }
    static lace::RefPtr<lace::Image> read(lace::RenderTexture* rt) {
        return lace::adopt(rt->newImage());
    }
    // The card shape with a background clipped to it, as the canvas should hold it:
    // the background's premultiplied colour and alpha scaled by the shape's alpha.
    static lace::RefPtr<lace::Image> clipped(lace::Image* shape, lace::Image* background) {
        return lace::test::makeImage(
            kW, kH,
            [&](int x, int y) {
                // Four bytes to a pixel, rows one after the other. Both pictures have to be
                // exactly kW by kH, since the same offset is used in each and nothing checks it.
                const unsigned char* m = shape->getData() + (y * kW + x) * 4;
                const unsigned char* b = background->getData() + (y * kW + x) * 4;
                // Adding 127 before the division rounds to the nearest value: 201 under an alpha
                // of 128 gives (25728 + 127) / 255 = 101, where plain division would give 100.
                auto scale = [&](int i) { return static_cast<uint8_t>((b[i] * m[3] + 127) / 255); };
                return lace::Color4B(scale(0), scale(1), scale(2), scale(3));
            },
            true);
    }
    // Paints one stamp at a point of the colour canvas (its own pixels, from the bottom).
    void stampAt(int x, int y) {
        // The brush has to be there already, so a colour must have been chosen before the first
        // stamp.
        ScribbleTouchNode* brush = card()->getColourBrush();
        // Turns a canvas pixel into a point measured from the node's middle, then into world
        // space, which is what paint takes. Pixel (60, 312) becomes (-298.5, 0), left of the
        // middle at half height.
        brush->paint(brush->convertToWorldSpace(Vec2(x - kW / 2.0f, y - kH / 2.0f)));
    }
};

TEST_P(CardsLayerTest, TheScreenIsLaidOutAsOneTable) {
    CardsLayer* c = openCard();
    ASSERT_NE(c, nullptr);
    const float height = lace::Director::getInstance()->getVisibleSize().height;
    // The test finds the banner among the children by its picture's name. If it is not there the
    // pointer stays null and its row in the table fails.
    lace::Sprite* banner = nullptr;
    for (lace::Node* n : c->getChildren())
        if (auto* s = dynamic_cast<lace::Sprite*>(n); s && s->getPictureName() == "icon_banner.png")
            banner = s;
    // What each node must have. A tag of -1 or a null picture means that this is not compared for
    // the row.
    struct Row {
        const char* what;
        lace::Node* node;
        lace::Node* parent;
        Vec2 position;
        int z;
        int tag;
        const char* picture;
    };
    std::vector<Row> rows = {
        {"banner", banner, c, at(384, 969, true), 19, -1, "icon_banner.png"},
        {"grid blocker", c->getGridBlocker(), c, Vec2(0, 0), 19, -1, nullptr},
        {"category list", c->getCategoryList(), c, at(384, 954, true), 20, -1, nullptr},
        {"item grid", c->getItemGrid(), c, at(384, 789, true), 30, -1, nullptr},
        {"reset button", c->getResetButton(), c, at(65, 180, false, true, true), 60, 1,
         "btn_reset.png"},
        {"next button", c->getNextButton(), c, at(703, 180, false, true, false, true), 60, 2,
         "btn_next.png"},
        {"chooser", c->getChooser(), c, Vec2(0, 0), 90, -1, nullptr},
        {"card container", c->getCardContainer(), c, Vec2(0, 0), 1, -1, nullptr},
    };
    // The four cards to choose from, upper row first, each row from the left. A button's tag is
    // its card's number, so the order here matters.
    const Vec2 choices[] = {{216, 650}, {547.5f, 650}, {216, 334}, {547.5f, 334}};
    auto chooser = c->getChooserButtons();
    // The loops below index four buttons, so another number has to end the test.
    ASSERT_EQ(chooser.size(), 4u);
    for (int i = 0; i < 4; ++i)
        rows.push_back({"card choice", chooser[i], c->getChooser(), at(choices[i].x, choices[i].y),
                        0, i, nullptr});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_NE(r.node, nullptr);
        EXPECT_EQ(r.node->getParent(), r.parent);
        EXPECT_EQ(r.node->getPosition(), r.position);
        EXPECT_EQ(r.node->getLocalZOrder(), r.z);
        if (r.tag >= 0) {
            EXPECT_EQ(r.node->getTag(), r.tag);
        }
        if (r.picture) {
            // The cast is not checked at run time, so only a row whose node really is a sprite may
            // name a picture.
            EXPECT_EQ(static_cast<lace::Sprite*>(r.node)->getPictureName(), r.picture);
        }
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(chooser[i]->getPictureName(), "icon_card" + std::to_string(i) + ".png");
        EXPECT_EQ(chooser[i]->getScale(), 1);
    }
    // The grid grows with the screen while the 485 units around it stay fixed: a visible height of
    // 1024 leaves 539.
    EXPECT_EQ(c->getItemGrid()->getViewSize(), lace::Size(706, height - 485));
    // Nothing is on the table until a card is chosen; the canvas is put into this container by the
    // choice.
    EXPECT_TRUE(c->getCardContainer()->getChildren().empty());
    std::vector<std::string> pictures;
    for (Button* b : c->getCategoryButtons())
        pictures.push_back(b->getPictureName());
    EXPECT_EQ(pictures, (std::vector<std::string>{"btn_bk@2x.png", "btn_color@2x.png",
                                                  "btn_carddec@2x.png", "btn_sticker@2x.png"}));
    EXPECT_EQ(c->getCategoryIds(), (std::vector<int>{14, 15, 16, 17}));
    EXPECT_EQ(c->getResetMessage(), "Are you sure you want to reset your card?");
    ASSERT_NE(host->getBgSprite(), nullptr);
    EXPECT_EQ(host->getBgSprite()->getPictureName(), "card.jpg");
    // The grids of the card's categories.
    choose(0);
    // How many items each category's grid offers, in the order of ListIndex.
    const size_t items[] = {20, 20, 20, 28};
    for (int i = 0; i < 4; ++i) {
        openCategory(i);
        EXPECT_EQ(ItemCategory::getInstance().getCurrentCategory(), 14 + i);
        EXPECT_EQ(c->getGridItems().size(), items[i]);
    }
}

// The canvas holds the shape with the background clipped to its alpha: first the card's
// own picture, then each chosen background, which adds no node.
TEST_P(CardsLayerTest, BackgroundsAreClippedToTheCardsShape) {
    CardsLayer* c = openCard();
    ASSERT_NE(c, nullptr);
    choose(3);
    // The choice is kept in the game's data, and the chooser is gone with it.
    EXPECT_EQ(GameData::getCard(), 3);
    EXPECT_EQ(c->getChooser(), nullptr);
    lace::RenderTexture* canvas = c->getCardCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->getParent(), c->getCardContainer());
    // With a canvas of 717 by 624 around this middle, the card's lower left corner lies at (25,
    // 150): 383.5 - 358.5 and 462 - 312. The stickers' rectangles further down start from that
    // corner.
    EXPECT_EQ(canvas->getPosition(), at(383.5f, 462));
    EXPECT_EQ(canvas->getPixelsWide(), kW);
    EXPECT_EQ(canvas->getPixelsHigh(), kH);
    // The shape and the background are not in the scene. They serve only to be drawn into the
    // canvas, so they have no parent and their position is the middle of the canvas in its own
    // pixels.
    for (lace::Sprite* s : {c->getCardMask(), c->getCardBackground()}) {
        EXPECT_EQ(s->getParent(), nullptr);
        EXPECT_EQ(s->getPosition(), Vec2(358.5f, 312));
    }
    auto shape = decode("card3.png");
    ASSERT_NE(shape, nullptr);
    // The card's own picture is clipped to itself as well, so its soft edges are scaled by their
    // own alpha: an alpha of 128 ends up as 64. Comparing the canvas with the plain picture would
    // fail there.
    EXPECT_TRUE(lace::test::imagesMatch(read(canvas).get(), clipped(shape.get(), shape.get()).get(),
                                        {"one off", 1, 0}, "card_own_picture"));
    // Counted before the first change, so that a background put on top as a new sprite, instead of
    // redrawn into the canvas, shows up as one node more.
    const size_t nodes = c->getCardContainer()->getChildrenCount();
    for (int bk : {5, 12}) {
        SCOPED_TRACE(bk);
        // The second background must replace the first. Were it drawn over the old one without
        // clearing, the soft edges would add up and miss the expected picture.
        apply(kBackgrounds, bk);
        auto background = decode("bk/bk" + std::to_string(bk) + ".png");
        ASSERT_NE(background, nullptr);
        EXPECT_TRUE(lace::test::imagesMatch(
            read(canvas).get(), clipped(shape.get(), background.get()).get(), {"one off", 1, 0},
            "card_background_" + std::to_string(bk)));
        EXPECT_EQ(c->getCardContainer()->getChildrenCount(), nodes);
    }
    EXPECT_EQ(sparkles(c), 2);
}

TEST_P(CardsLayerTest, ABackgroundKeepsThePaintAndTheStickers) {
    CardsLayer* c = openCard();
    ASSERT_NE(c, nullptr);
    choose(0);
    // Choosing a colour comes first because the test needs the brush, which is checked right
    // after.
    apply(kColours, 2);
    ScribbleTouchNode* brush = c->getColourBrush();
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->getParent(), c->getCardContainer());
    EXPECT_EQ(brush->getPosition(), at(383.5f, 462));
    EXPECT_EQ(brush->getLocalZOrder(), 0);
    // The colour base is the card's border: a stamp near its left edge.
    stampAt(60, 312);
    // A copy of the paint from before the stickers and the background, to compare with afterwards.
    auto paint = read(brush->getCanvas());
    apply(kExtras, 1);
    apply(kStickers, 4);
    apply(kBackgrounds, 7);
    // No tolerance here: changing the background must leave the paint canvas untouched, not paint
    // it again nearly the same.
    EXPECT_TRUE(lace::test::imagesMatch(read(brush->getCanvas()).get(), paint.get(),
                                        lace::test::Tolerance::exact(), "card_paint_kept"));
    // The extra and the sticker are both still there, and can still be moved.
    EXPECT_EQ(c->getDecorations().size(), 2u);
    for (const auto& d : c->getDecorations())
        EXPECT_TRUE(d->isEnable());
    // A colour freezes them again.
    apply(kColours, 2);
    for (const auto& d : c->getDecorations())
        EXPECT_FALSE(d->isEnable());
    // Brush and stickers take turns: while a colour is chosen a touch paints, and the stickers do
    // not react to it.
    EXPECT_TRUE(brush->isEnabled());
}

// Colours 0 to 9 recolour the first base with all three numbers, 10 to 19 the second with
// the hue only; each is drawn premultiplied, so its soft edges keep their brightness.
TEST_P(CardsLayerTest, ColoursTakeTheirBaseAndTheirNumbers) {
    // The bases and the table of numbers come from a folder of the test's own. They are written
    // before the screen opens, so that it finds them whenever it loads them.
    useFixtureFolder();
    // One plain colour for each base. Their alpha of 0 is not used; the loop below gives each
    // column its own.
    const lace::Color4B colours[] = {{220, 110, 120, 0}, {90, 150, 220, 0}};
    const char* files[] = {"color/color0_1.png", "color/color0_11.png"};
    for (int set = 0; set < 2; ++set) {
        const lace::Color4B k = colours[set];
        gametest::writePicture(fixturePath(files[set]), kW, kH, [k](int x, int) {
            // The alpha falls from 255 in the first column to 1 in the last and never reaches 0,
            // where the colour could not be worked back from its premultiplied value.
            return lace::Color4B(k.r, k.g, k.b, static_cast<uint8_t>(255 - x * 254 / (kW - 1)));
        });
    }
    // colour 7 is left out on purpose. color10 and color12 have a saturation and a brightness that
    // must have no effect, as they belong to the second base.
    gametest::writeText(fixturePath("cards.plist"),
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                        "<key>color3</key><array><integer>100</integer><integer>30</integer>"
                        "<integer>-20</integer></array>"
                        "<key>color9</key><array><integer>-60</integer><integer>40</integer>"
                        "<integer>10</integer></array>"
                        "<key>color10</key><array><integer>30</integer><integer>-40</integer>"
                        "<integer>20</integer></array>"
                        "<key>color12</key><array><integer>72</integer><integer>50</integer>"
                        "<integer>-50</integer></array>"
                        "</dict></plist>\n");
    // Listens from before the screen opens, so that messages made while it loads the table are
    // kept too.
    gametest::LogRecorder log;
    CardsLayer* c = openCard();
    ASSERT_NE(c, nullptr);
    choose(0);
    // The base is an index into files, and the three numbers are those that should take effect,
    // not always those in the table.
    struct Case {
        int colour;
        int base;
        int hue, saturation, brightness;
    };
    // For 10 the table says 30, -40, 20 and for 12 it says 72, 50, -50, yet only the hue counts in
    // the second set. Colour 7 has no entry and so has zeros, which leave its base as it is.
    const Case cases[] = {{3, 0, 100, 30, -20}, {9, 0, -60, 40, 10}, {10, 1, 30, 0, 0},
                          {12, 1, 72, 0, 0},    {7, 0, 0, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.colour);
        apply(kColours, k.colour);
        ASSERT_TRUE(c->getColourBrush()->isEnabled());
        lace::Sprite* target = c->getColourBrush()->getScribble()->getTarget();
        EXPECT_EQ(target->getPosition(), Vec2(358.5f, 312));
        // The target goes by the name of the chosen colour though its pixels come from one of two
        // bases: colour 12 is color0_12.png, made from color0_11.png.
        EXPECT_TRUE(
            c->getColourBrush()->isHasTarget("color/color0_" + std::to_string(k.colour) + ".png"));
        auto base = decode(files[k.base]);
        // Three columns with very different alphas, 245, 149 and 11, so that a mistake in
        // premultiplying shows at the faint end as well.
        for (int x : {30, 300, 690}) {
            stampAt(x, 312);
            // The canvas counts rows from the bottom and the decoded picture from the top, so
            // height 312 is row 623 - 312 = 311.
            const unsigned char* d = base->getData() + ((kH - 1 - 312) * kW + x) * 4;
            const uint8_t a = d[3];
            // The recolouring works on plain colours, so the expected pixel is divided by its
            // alpha first and multiplied by it again for the comparison. Recolouring the
            // premultiplied bytes directly would shift the brightness where the alpha is low.
            unsigned char rgba[4] = {lace::Image::unpremultiplyChannel(d[0], a),
                                     lace::Image::unpremultiplyChannel(d[1], a),
                                     lace::Image::unpremultiplyChannel(d[2], a), a};
            ImageColorSpace::recolourPixels(rgba, 1, k.hue, k.saturation, k.brightness);
            const lace::Color4B got = c->getColourBrush()->getCanvas()->readPixel(x, 312);
            // Recolouring must not touch the alpha, so this one is compared exactly, while the
            // colours may be one off from rounding.
            EXPECT_EQ(got.a, a) << x;
            EXPECT_NEAR(got.r, lace::Image::premultiplyChannel(rgba[0], a), 1) << x;
            EXPECT_NEAR(got.g, lace::Image::premultiplyChannel(rgba[1], a), 1) << x;
            EXPECT_NEAR(got.b, lace::Image::premultiplyChannel(rgba[2], a), 1) << x;
        }
    }
    // The table has no color7: said, and the base used as it is.
    EXPECT_TRUE(log.hasAll({"cards.plist", "color7"}));
    // An entry that the table does have must not be reported as lacking.
    EXPECT_FALSE(log.has("\"color3\""));
}

// A sticker's rectangle comes from its own size: a larger one gets a smaller rectangle,
// starting further from the lower left.
TEST_P(CardsLayerTest, AStickersRectangleComesFromItsOwnSize) {
    CardsLayer* c = openCard();
    ASSERT_NE(c, nullptr);
    choose(1);
    struct Case {
        int list;
        int item;
        const char* picture;
        Vec2 start;  // (500, 700) for an extra, brought inside its rectangle
    };
    // extra0 is 220 by 150, so the top of its rectangle is 75 + 150 + 474 = 699 and the usual
    // start at 700 is brought down by one. sticker0 has its top at 704, and its start at 600
    // stays.
    const Case cases[] = {
        {kStickers, 0, "stickers/sticker0.png", Vec2(240, 600)},
        {kExtras, 0, "extra/extra0.png", Vec2(500, 699)},
    };
    std::vector<lace::Rect> limits;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.picture);
        apply(k.list, k.item);
        // The newest decoration is the last in the list. The first case's sticker stays on the
        // card while the second is tested.
        auto* s = dynamic_cast<DecorationMoveSprite*>(c->getDecorations().back().get());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getPictureName(), k.picture);
        EXPECT_EQ(s->getPosition(), at(k.start.x, k.start.y));
        EXPECT_EQ(s->getLocalZOrder(), 7);
        EXPECT_EQ(s->getParent(), c->getCardContainer());
        EXPECT_EQ(s->getMoveType(), MoveInRect);
        const lace::Size size = s->getContentSize();
        // The rectangle limits the sticker's middle, so it starts half the sticker's size in from
        // the card's corner at (25, 150). For 140 by 140 that is (95, 220).
        const Vec2 origin = at(size.width / 2 + 25, size.height / 2 + 150);
        // The card's size less the sticker's, so that at the far end the sticker's edge meets the
        // card's. For 140 by 140 it is 577 by 484, and the middle can go as far as (672, 704).
        EXPECT_EQ(s->getRect(),
                  lace::Rect(origin.x, origin.y, 717 - size.width, 624 - size.height));
        limits.push_back(s->getRect());
        // Dragged far down, then far left, it stops at the rectangle's corner.
        slide(s->getPosition(), Vec2(0, -600), 40);
        // Each drag goes 600 in 40 steps, 15 at a time. The checks below allow 20 from the corner,
        // a little more than one step.
        slide(s->getPosition(), Vec2(-600, 0), 40);
        EXPECT_GE(s->getPositionX(), origin.x);
        EXPECT_LT(s->getPositionX(), origin.x + 20);
        EXPECT_GE(s->getPositionY(), origin.y);
        EXPECT_LT(s->getPositionY(), origin.y + 20);
    }
    // extra0 (220 x 150) is larger than sticker0 (140 x 140).
    EXPECT_GT(limits[1].origin.x, limits[0].origin.x);
    // In numbers: the extra's rectangle starts at (135, 225) and is 497 by 474, the sticker's
    // starts at (95, 220) and is 577 by 484.
    EXPECT_GT(limits[1].origin.y, limits[0].origin.y);
    EXPECT_LT(limits[1].size.width, limits[0].size.width);
    EXPECT_LT(limits[1].size.height, limits[0].size.height);
}

TEST_P(CardsLayerTest, ResetBringsTheCardBackToItsOwnPicture) {
    CardsLayer* c = openCard();
    ASSERT_NE(c, nullptr);
    choose(2);
    // Taken right after the choice, before anything is changed: what the reset has to bring back
    // to the pixel.
    auto own = read(c->getCardCanvas());
    apply(kBackgrounds, 3);
    apply(kColours, 11);
    stampAt(40, 312);
    apply(kExtras, 2);
    apply(kStickers, 9);
    ASSERT_EQ(c->getDecorations().size(), 2u);
    // Forgets the sounds of the steps so far, so that the count below is the reset's alone.
    sounds.clear();
    press(c->getResetButton());
    // Answer 0 is the one that agrees to the reset; the button alone opens the question.
    answer(0);
    EXPECT_EQ(countSounds("effect.play reset.mp3"), 1);
    EXPECT_TRUE(c->getDecorations().empty());
    EXPECT_EQ(c->getCardBackground()->getPictureName(), "card2.png");
    EXPECT_TRUE(lace::test::imagesMatch(read(c->getCardCanvas()).get(), own.get(),
                                        lace::test::Tolerance::exact(), "card_reset"));
    // The brush is switched off but still exists, and so its canvas can be read below.
    EXPECT_FALSE(c->getColourBrush()->isEnabled());
    auto paint = read(c->getColourBrush()->getCanvas());
    // Counts the pixels that still hold paint by looking at every fourth byte from the third on,
    // the alpha. One pixel left over is enough to fail.
    int painted = 0;
    for (size_t i = 3; i < paint->getDataLen(); i += 4)
        painted += paint->getData()[i] != 0;
    EXPECT_EQ(painted, 0);
    // Only the canvas and the brush are left in the container.
    EXPECT_EQ(c->getCardContainer()->getChildrenCount(), 2u);
}

// Where the card screen was opened from, which decides where next and the back key lead.
struct Way {
    const char* name;
    bool fromCeremony;
};

TEST_P(CardsLayerTest, NextKeepsExactlyTheCardAndLeavesForWhereItCameFrom) {
    for (const Way& way : {Way{"from the map", false}, Way{"from the ceremony", true}}) {
        SCOPED_TRACE(way.name);
        // Both ways run in one test and share the game's data, so the second must not start from
        // the step the first one reached.
        GameData::clearData();
        CardsLayer* c = way.fromCeremony ? openFromCeremony<CardsLayer>()
                                         : openFromMap<CardsLayer>(MapLayer::kCard);
        ASSERT_NE(c, nullptr);
        // Set to false once the screen is open, so that a true read later can only have been
        // written after this.
        lace::UserDefault::getInstance()->setBoolForKey("church_key", false);
        choose(1);
        apply(kBackgrounds, 2);
        // Read before the button is pressed, since next starts to scale the card's container.
        auto canvas = read(c->getCardCanvas());
        sounds.clear();
        press(c->getNextButton());
        EXPECT_TRUE(c->isFinishing());
        EXPECT_TRUE(GameData::getGameData("church_key"));
        EXPECT_EQ(countSounds("effect.play female_pellory_fantastic_igirl.mp3"), 1);
        // The picture is the card's area, whatever the frame: here, the canvas itself.
        auto picture = decode(dataFile("cardCache.png"));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getWidth(), kW);
        EXPECT_EQ(picture->getHeight(), kH);
        EXPECT_TRUE(lace::test::imagesMatch(picture.get(), canvas.get(),
                                            lace::test::Tolerance::filtered(), "card_picture"));
        // The container has not moved; its anchor, half across and 35 percent up, is the point
        // that the scaling works about.
        EXPECT_EQ(c->getCardContainer()->getPosition(), Vec2(0, 0));
        EXPECT_EQ(c->getCardContainer()->getAnchorPoint(), Vec2(0.5f, 0.35f));
        // Most of the screen is cleared away at once: the layout table above has more nodes than
        // this directly on the screen.
        EXPECT_EQ(c->getChildrenCount(), 3u);

        // The card grows for 0.8 seconds, so at 0.85 it has reached its full 1.2 and rests.
        h().wait(0.85);
        EXPECT_NEAR(c->getCardContainer()->getScale(), 1.2f, 1e-4);
        // The next step is already waiting while the card is still shown.
        ASSERT_NE(host->getPendingStep(), nullptr);
        EXPECT_FALSE(host->getNextBtn()->isVisible());
        // This makes 2.25 seconds since the button, past the 2.1 that the whole animation takes.
        // The card screen has been replaced by then, so the test asks the host for the step and
        // does not use c again.
        h().wait(1.4);
        Step* now = host->getCurrentStep();
        if (way.fromCeremony) {
            EXPECT_NE(dynamic_cast<CeremonyLayer*>(now), nullptr);
            EXPECT_EQ(GameData::getGameStep(), GameStep::Married);
        } else {
            EXPECT_NE(dynamic_cast<MapLayer*>(now), nullptr);
            EXPECT_EQ(GameData::getGameStep(), GameStep::CardDone);
        }
    }
}

// After next the card grows to 1.2 times its size, stays, then shrinks to a fifth while it
// rises by 93.6 towards the map's card house, and goes: the dump of every frame until then.
TEST_P(CardsLayerTest, TheFinishedCardGrowsThenShrinksAndRisesAway) {
    CardsLayer* c = openCard();
    ASSERT_NE(c, nullptr);
    choose(1);
    press(c->getNextButton());
    // The card's layer: the one holding the card's canvas.
    auto container = [&](const gametest::SceneDump& d) -> const gametest::Json* {
        // The dump may hold other render textures. Only one directly under a Layer is the card's;
        // when there is none the lambda returns null, which means the card has gone.
        for (const gametest::Json* n :
             d.all([](const gametest::Json& n) { return n["class"].text == "RenderTexture"; })) {
            const gametest::Json* parent = d.parentOf(n);
            if (parent && (*parent)["class"].text == "Layer") return parent;
        }
        return nullptr;
    };
    struct Frame {
        double scale, y;
    };
    std::vector<Frame> frames;
    // Ends when the card has gone. The limit of 200 frames, over three seconds, only keeps a card
    // that never goes from holding up the test.
    for (int i = 0; i < 200; ++i) {
        // The dump is taken before the step, so the first entry is the card as it stands right
        // after the button.
        gametest::SceneDump d(h());
        const gametest::Json* layer = container(d);
        if (!layer) break;
        frames.push_back({(*layer)["scaleX"].number, (*layer)["y"].number});
        h().step();
    }
    // The checks below read the last entry and index into the list, so too few frames must end the
    // test.
    ASSERT_GT(frames.size(), 100u);
    // At 60 frames a second the three parts, 0.8, 0.8 and 0.5 seconds, make about 126 frames; 0.05
    // allows three more or fewer.
    EXPECT_NEAR(frames.size() / 60.0, 0.8 + 0.8 + 0.5, 0.05);
    int atPeak = 0;
    for (const Frame& f : frames)
        atPeak += std::abs(f.scale - 1.2) < 1e-6;
    EXPECT_NEAR(atPeak / 60.0, 0.8, 0.05);  // it rests at its largest
    // atPeak is a number of frames, about 48, used here as an index. As growing takes as long as
    // resting, it points to about the frame where the rest begins, before the card has started to
    // rise.
    EXPECT_EQ(frames[atPeak].y, frames.front().y);  // grown in place
    EXPECT_NEAR(frames.back().scale, 0.2, 0.005);
    EXPECT_NEAR(frames.back().y - frames.front().y, 93.6, 0.5);
}

TEST_P(CardsLayerTest, TheStoredCardHoldsItsStickersWhereTheyStand) {
    CardsLayer* c = openCard();
    ASSERT_NE(c, nullptr);
    choose(0);
    apply(kStickers, 0);
    // The test needs the sticker's place before next is pressed, so it is read here while the card
    // is still at rest.
    Button* sticker = c->getDecorations()[0].get();
    // Where the sticker's centre lies in the card's picture (origin at its lower left).
    const Vec2 inCard = sticker->getPosition() - (at(383.5f, 462) - Vec2(358.5f, 312));
    auto picture = decode("stickers/sticker0.png");
    press(c->getNextButton());
    auto stored = decode(dataFile("cardCache.png"));
    ASSERT_NE(stored, nullptr);
    // sticker0 starts at (240, 600), which is (215, 450) from the card's corner. Picture rows
    // count from the top, so that is row 623 - 450 = 173.
    const int x = static_cast<int>(inCard.x), y = kH - 1 - static_cast<int>(inCard.y);
    const unsigned char* got = stored->getData() + (y * kW + x) * 4;
    // The pixel in the middle of the sticker's own picture: row 70, column 70 of 140 by 140.
    const unsigned char* want =
        picture->getData() +
        ((picture->getHeight() / 2) * picture->getWidth() + picture->getWidth() / 2) * 4;
    // This works because the middle of the sticker covers the card; were it see-through, the
    // background would mix in. The margin of 3 takes up the drawing and storing.
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_NEAR(got[ch], want[ch], 3) << ch;
}

// A worded extra carries its words, in the player's language, on its grid icon and as a child
// of the sticker (so they turn with it); the stored card shows them in English.
TEST_P(CardsLayerTest, AWordedExtraCarriesItsWordsInTheGridOnTheStickerAndInTheStoredCard) {
    // Collects the words of the labels directly on a node, in child order, and passes over other
    // children.
    auto wordsOn = [](lace::Node* node) {
        std::vector<std::string> words;
        for (lace::Node* child : node->getChildren())
            if (auto* label = dynamic_cast<lace::Label*>(child)) words.push_back(label->getString());
        return words;
    };
    lace::Catalogue::getInstance().prefer({"de"}, "test");
    CardsLayer* c = openCard();
    ASSERT_NE(c, nullptr);
    choose(0);
    openCategory(kExtras);
    auto items = c->getGridItems();
    // Item 15 is used below, so the grid has to have at least 16.
    ASSERT_GT(items.size(), 15u);
    // The icon is the item's first child, and the words are children of the icon.
    ASSERT_FALSE(items[15]->getChildren().empty());
    EXPECT_EQ(wordsOn(items[15]->getChildren()[0]), std::vector<std::string>{"Frisch verheiratet"});
    // The neighbouring item has no words, so the label belongs to this one extra and not to the
    // whole grid.
    EXPECT_EQ(wordsOn(items[14]->getChildren()[0]), std::vector<std::string>{});
    // The category is still open, so the item can be chosen directly.
    chooseItem(15);
    ASSERT_EQ(c->getDecorations().size(), 1u);
    EXPECT_EQ(wordsOn(c->getDecorations()[0].get()), std::vector<std::string>{"Frisch verheiratet"});
    // Back to the language without a preference, which the check of the second sticker's words
    // expects to be English.
    lace::Catalogue::getInstance().reset();

    // In English, the card's picture holds the white words where the heart is.
    apply(kExtras, 15);
    ASSERT_EQ(c->getDecorations().size(), 2u);
    Button* sticker = c->getDecorations()[1].get();
    EXPECT_EQ(wordsOn(sticker), std::vector<std::string>{"Just Wed"});
    const Vec2 inCard = sticker->getPosition() - (at(383.5f, 462) - Vec2(358.5f, 312));
    auto picture = decode("extra/extra15.png");
    ASSERT_NE(picture, nullptr);
    // Counts the nearly white pixels in a window 101 wide and 29 high, 2929 in all. It does not
    // check the picture's edges, so the point has to lie at least 50 from the sides and 14 from
    // the top and bottom.
    auto whiteIn = [](const lace::Image* image, int cx, int cy) {
        int white = 0;
        for (int y = cy - 14; y <= cy + 14; ++y)
            for (int x = cx - 50; x <= cx + 50; ++x) {
                const unsigned char* p = image->getData() + (y * image->getWidth() + x) * 4;
                // All three colours have to be above 245, so neither a pale pink nor the blended
                // edge of a letter counts.
                white += p[0] > 245 && p[1] > 245 && p[2] > 245;
            }
        return white;
    };
    press(c->getNextButton());
    auto stored = decode(dataFile("cardCache.png"));
    ASSERT_NE(stored, nullptr);
    // The words' centre: 5 units above the sticker's (110, 70 of its 220 x 150).
    const int storedWhite = whiteIn(stored.get(), static_cast<int>(inCard.x),
                                    kH - 1 - static_cast<int>(inCard.y + 5));
    EXPECT_GT(storedWhite, 300);
    // The bare picture may have some white of its own at that place. Four times as much shows that
    // the words were really drawn into the stored card.
    EXPECT_GT(storedWhite, 4 * whiteIn(picture.get(), 110, 70));
}

TEST_P(CardsLayerTest, TheBackKeyLeavesWithoutAPictureButOpensTheChurch) {
    for (const Way& way : {Way{"from the map", false}, Way{"from the ceremony", true}}) {
        SCOPED_TRACE(way.name);
        GameData::clearData();
        CardsLayer* c = way.fromCeremony ? openFromCeremony<CardsLayer>()
                                         : openFromMap<CardsLayer>(MapLayer::kCard);
        ASSERT_NE(c, nullptr);
        lace::UserDefault::getInstance()->setBoolForKey("church_key", false);
        choose(0);
        sounds.clear();
        // One frame is enough here: the back key skips the growing and shrinking that next goes
        // through.
        h().keyBack();
        h().step();
        // Only the address is compared, as the screen behind c may be gone by now.
        EXPECT_NE(host->getCurrentStep(), c);
        EXPECT_EQ(countSounds("effect.play previous.mp3"), 1);
        EXPECT_TRUE(GameData::getGameData("church_key"));
        // Unlike next, leaving this way must not store a card.
        EXPECT_FALSE(lace::FileUtils::getInstance()->isFileExist(dataFile("cardCache.png")));
        // The game goes on just as after next, so a player who leaves early is not held up.
        EXPECT_EQ(GameData::getGameStep(), way.fromCeremony ? GameStep::Married : GameStep::CardDone);
        if (way.fromCeremony) {
            EXPECT_NE(dynamic_cast<CeremonyLayer*>(host->getCurrentStep()), nullptr);
        } else {
            auto* map = dynamic_cast<MapLayer*>(host->getCurrentStep());
            ASSERT_NE(map, nullptr);
            // The key set on leaving has its effect on the map at once: the church can be entered.
            EXPECT_TRUE(map->getHouse(MapLayer::kChurch)->isEnable());
        }
    }
}

GAMETEST_ON_PHONE_AND_TABLET(CardsLayerTest);

}  // namespace

// On every shape a phone or tablet has, every extra and sticker, where it starts and
// dragged as far as it goes each way, lies wholly on the card (the kept card is the card
// alone: 20 past its top edge, an extra was cut off there) and inside the visible area.
class CardStickersOnEveryShape : public CardsLayerTest {};

// The suite inherits the helpers but not the tests of CardsLayerTest, so only this test runs on
// the longer list of shapes.
TEST_P(CardStickersOnEveryShape, EveryStickerStaysWhollyOnTheCard) {
    CardsLayer* c = openCard();
    ASSERT_NE(c, nullptr);
    choose(2);
    const lace::Rect visible = gametest::SceneDump::visibleArea();
    // The card's whole area: its lower left corner is at (25, 150), its upper right at (742, 774).
    const lace::Rect onCard(at(383.5f, 462) - Vec2(kW, kH) / 2, lace::Size(kW, kH));
    struct Case {
        int list;
        int count;
    };
    for (const Case& k : {Case{kExtras, 20}, Case{kStickers, 14}}) {
        for (int item = 0; item < k.count; ++item) {
            // The stickers pile up on the card while a list is worked through, and the one just
            // added is the last.
            apply(k.list, item);
            auto* s = dynamic_cast<DecorationMoveSprite*>(c->getDecorations().back().get());
            ASSERT_NE(s, nullptr);
            SCOPED_TRACE(s->getPictureName());
            // up, right, down and left in steps of 5, past every edge of the card
            for (const Vec2& way : {Vec2(), Vec2(0, 400), Vec2(400, 0), Vec2(0, -700),
                                    Vec2(-800, 0)}) {
                // The first way is zero and tests the place where the sticker starts. Each later
                // drag goes on from where the one before ended; 400 units make 80 steps, and 700
                // make 140.
                if (way != Vec2()) slide(s->getPosition(), way, int(way.length() / 5));
                // Measured as shown on the screen and not from the rectangle that limits the
                // middle, so a mistake in that rectangle is found too.
                const lace::Rect box = gametest::shownOnScreen(s);
                EXPECT_TRUE(gametest::SceneDump::inside(box, onCard))
                    << gametest::SceneDump::text(box) << " dragged " << way.x << "," << way.y;
                EXPECT_TRUE(gametest::SceneDump::inside(box, visible))
                    << gametest::SceneDump::text(box);
            }
        }
        // Called directly, without the question, to clear the card before the next list.
        c->reset();
    }
}

GAMETEST_ON_EVERY_SHAPE(CardStickersOnEveryShape);
