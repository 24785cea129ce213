// The cake screen: its layout, the cake choice, the four categories, the frostings painted
// through recoloured targets, the icing replaced in place, reset, next from the map and
// from the ceremony, the back key, and the screen's answers to broken assets.
#include "CakeLayer.h"
#include "CeremonyLayer.h"
#include "decoration_fixtures.h"
#include "scene_dump.h"
#include "framework/EventLayer.h"
#include "items/ScribbleNode.h"
#include "widgets/SelectableAdapter.h"
#include "widgets/DecorationMoveSprite.h"
#include "widgets/ImageColorSpace.h"
#include "widgets/ItemCategory.h"

using lace::Vec2;

namespace {

// These are positions in the category list, not category ids: position 2 is the icing, whose id is
// 12. openCategory and apply take the position, ItemCategory reports the id, and gridItemClick is
// given CakeLayer's own constants.
enum ListIndex { kExtras = 0, kFrosting = 1, kIcing = 2, kToppers = 3 };

// The helpers go through the host's current step on every call instead of keeping a pointer. They
// can be used while the cake screen is the current step; after leaving it a test has to ask the
// host itself.
class CakeLayerTest : public gametest::DecorationFixture {
protected:
    // Gives null as soon as another step is current, because the cast then fails. canvasPixel and
    // stampAt build on it, so they also need the brush to exist already.
    CakeLayer* cake() const { return dynamic_cast<CakeLayer*>(host->getCurrentStep()); }
    // The check here is an EXPECT because a fatal gtest assertion cannot be used in a function
    // that returns a value. Each caller therefore repeats it as ASSERT_NE before touching the
    // pointer.
    CakeLayer* openCake() {
        CakeLayer* c = openFromMap<CakeLayer>(MapLayer::kCake);
        EXPECT_NE(c, nullptr);
        return c;
    }
    // The frosting canvas's pixel at (x, y) from its bottom-left corner.
    lace::Color4B canvasPixel(int x, int y) {
        return cake()->getFrostingBrush()->getCanvas()->readPixel(x, y);
    }
    // Paints one stamp at a point of the frosting canvas (its own pixels).
    void stampAt(int x, int y) {
        ScribbleTouchNode* brush = cake()->getFrostingBrush();
        // The brush's own origin lies at the middle of its 388 by 396 canvas, so half the size is
        // taken off first. Pixel (194, 198) becomes (0, 0) and pixel (100, 300) becomes (-94,
        // 102); the result is turned into a world point for paint.
        brush->paint(brush->convertToWorldSpace(Vec2(x - 194.0f, y - 198.0f)));
    }
};

// Collects every node with its expected parent, place, depth, tag and picture in one table and
// checks them in a single loop. What does not fit the columns, such as anchors, view sizes and
// category ids, is checked after it.
TEST_P(CakeLayerTest, TheScreenIsLaidOutAsOneTable) {
    CakeLayer* c = openCake();
    ASSERT_NE(c, nullptr);
    const float height = lace::Director::getInstance()->getVisibleSize().height;
    // The banner is searched for by picture among the layer's direct children. The lambda names
    // its return type because a Sprite pointer and nullptr would not deduce to one type; the cast
    // outside turns the result back into a sprite.
    auto* banner = dynamic_cast<lace::Sprite*>([&]() -> lace::Node* {
        for (lace::Node* n : c->getChildren())
            if (auto* s = dynamic_cast<lace::Sprite*>(n);
                s && s->getPictureName() == "icon_banner.png")
                return s;
        return nullptr;
    }());
    ASSERT_NE(banner, nullptr);
    // One row per node. A tag of -1 or a null picture means that column is not checked, so a row
    // with a picture has to hold a sprite: the loop casts it without asking.
    struct Row {
        const char* what;
        lace::Node* node;
        lace::Node* parent;
        Vec2 position;
        int z;
        int tag;  // -1: none given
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
        {"cake container", c->getCakeContainer(), c, Vec2(0, 0), 1, -1, nullptr},
    };
    // Design coordinates of the three cakes to choose from, in order. Their index is also the tag
    // each button must carry, and it picks the icon name below.
    const Vec2 choices[] = {{196, 656}, {567.5f, 656}, {384, 328}};
    auto chooser = c->getChooserButtons();
    ASSERT_EQ(chooser.size(), 3u);
    for (int i = 0; i < 3; ++i)
        rows.push_back({"cake choice", chooser[i], c->getChooser(), at(choices[i].x, choices[i].y),
                        0, i, nullptr});
    auto parts = c->getCakeContainer()->getChildren();
    // Before a cake is chosen the container holds just the two halves of the stand. Their depths
    // of 0 and 60 leave room for the cake and everything put on it to be drawn between them.
    ASSERT_EQ(parts.size(), 2u);
    rows.push_back(
        {"stand back", parts[0], c->getCakeContainer(), at(383, 261), 0, -1, "cake_stand0.png"});
    rows.push_back(
        {"stand front", parts[1], c->getCakeContainer(), at(383, 261), 60, -1, "cake_stand_1.png"});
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
            EXPECT_EQ(static_cast<lace::Sprite*>(r.node)->getPictureName(), r.picture);
        }
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(chooser[i]->getPictureName(), "icon_cake" + std::to_string(i) + ".png");
        EXPECT_FLOAT_EQ(chooser[i]->getScale(), 0.6f);
    }
    EXPECT_EQ(banner->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_EQ(c->getCategoryList()->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_EQ(c->getCategoryList()->getViewSize(), lace::Size(510, 140));
    EXPECT_EQ(c->getItemGrid()->getAnchorPoint(), Vec2(0.5f, 1));
    // The grid's height follows the visible height, less a fixed 485 for what lies above and below
    // it. A visible height of 1024 would give 539.
    EXPECT_EQ(c->getItemGrid()->getViewSize(), lace::Size(706, height - 485));
    EXPECT_EQ(c->getItemGrid()->getCol(), 4);
    EXPECT_EQ(c->getItemGrid()->getItemSize(), lace::Size(160, 160));
    // The grid has no adapter until a category is opened, and it loses it again when the category
    // closes.
    EXPECT_EQ(c->getItemGrid()->getAdapter(), nullptr);
    EXPECT_EQ(c->getGridBlocker()->getOpacity(), 0);
    std::vector<std::string> pictures;
    for (Button* b : c->getCategoryButtons())
        pictures.push_back(b->getPictureName());
    EXPECT_EQ(pictures, (std::vector<std::string>{"btn_extra@2x.png", "btn_frosting@2x.png",
                                                  "btn_icing@2x.png", "btn_topper@2x.png"}));
    // Each id is the list position plus 10, which is how the two numberings used in these tests
    // relate.
    EXPECT_EQ(c->getCategoryIds(), (std::vector<int>{10, 11, 12, 13}));
    EXPECT_EQ(c->getResetMessage(), "Are you sure you want to reset your cake?");
    // The background is the cake kitchen once the step is on.
    ASSERT_NE(host->getBgSprite(), nullptr);
    EXPECT_EQ(host->getBgSprite()->getPictureName(), "cake.jpg");
}

TEST_P(CakeLayerTest, BeforeACakeIsChosenTheChooserSwallowsEveryOtherPress) {
    CakeLayer* c = openCake();
    ASSERT_NE(c, nullptr);
    // Drops whatever was played while the screen opened, so the count below covers the three taps
    // alone.
    sounds.clear();
    // The taps land on the middle of each button in world coordinates and go through the scene, so
    // whatever lies on top gets them first. The checks that follow match the buttons in order: no
    // category open, no reset dialog, no finishing.
    for (Button* b : {c->getCategoryButtons()[1], c->getResetButton(), c->getNextButton()})
        h().tapScene(b->convertToWorldSpace(
            Vec2(b->getContentSize().width / 2, b->getContentSize().height / 2)));
    h().step();
    EXPECT_EQ(c->getOpenCategory(), -1);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(c->isFinishing());
    EXPECT_EQ(countSounds("effect.play select.mp3"), 0);

    choose(2);
    EXPECT_EQ(c->getChooser(), nullptr);
    EXPECT_EQ(GameData::getCake(), 2);
    auto parts = c->getCakeContainer()->getChildren();
    // The cake has the same depth as the back of the stand, 0, but was added later, so it comes
    // second. The front half, at depth 60, moves from index 1 to index 2.
    ASSERT_EQ(parts.size(), 3u);
    auto* chosen = static_cast<lace::Sprite*>(parts[1]);
    EXPECT_EQ(chosen->getPictureName(), "cake2.png");
    EXPECT_EQ(chosen->getPosition(), at(384, 512));
    EXPECT_EQ(chosen->getLocalZOrder(), 0);
}

TEST_P(CakeLayerTest, CategoriesOpenOneGridAtATimeAndCloseOnASecondTap) {
    CakeLayer* c = openCake();
    ASSERT_NE(c, nullptr);
    choose(0);
    auto* categories = dynamic_cast<SelectableAdapter*>(c->getCategoryList()->getAdapter());
    ASSERT_NE(categories, nullptr);
    // For each category: its position in the list, its id, and how many items its grid must offer.
    struct Case {
        int index;
        int category;
        size_t items;
    };
    const Case cases[] = {
        {kExtras, 10, 20}, {kFrosting, 11, 25}, {kIcing, 12, 25}, {kToppers, 13, 30}};
    // Every round starts with the previous category still open, which makes the loop a test of
    // switching. One tap must replace the grid, move the selection and play a single select sound.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.category);
        sounds.clear();
        // Straight from the category open before: no closing first.
        openCategory(k.index);
        EXPECT_EQ(c->getOpenCategory(), k.index);
        EXPECT_EQ(ItemCategory::getInstance().getCurrentCategory(), k.category);
        EXPECT_EQ(c->getGridItems().size(), k.items);
        EXPECT_EQ(c->getGridItems()[0]->getPictureName(), "box2.png");
        EXPECT_EQ(categories->getSelected(), k.index);
        EXPECT_EQ(countSounds("effect.play select.mp3"), 1);
    }
    // The same category again: closed, nothing applied.
    sounds.clear();
    // The loop ended with the toppers open, so this tap is the second one on the same category.
    // Position 3 goes back to -1 and the grid gives up its items and its adapter.
    openCategory(kToppers);
    EXPECT_EQ(c->getOpenCategory(), -1);
    EXPECT_TRUE(c->getGridItems().empty());
    EXPECT_EQ(c->getItemGrid()->getAdapter(), nullptr);
    EXPECT_EQ(categories->getSelected(), -1);
    EXPECT_EQ(countSounds("effect.play select.mp3"), 1);
    EXPECT_EQ(countSounds("effect.play add.mp3"), 0);
    EXPECT_TRUE(c->getDecorations().empty());
}

// While the grid is open the decoration under it takes no touch; once an item is applied
// the grid is empty and the cake can be touched again.
TEST_P(CakeLayerTest, TheBlockerHoldsTheCakeOnlyWhileTheGridIsOpen) {
    CakeLayer* c = openCake();
    ASSERT_NE(c, nullptr);
    choose(0);
    apply(kExtras, 0);
    ASSERT_EQ(c->getDecorations().size(), 1u);
    auto* sticker = static_cast<DecorationMoveSprite*>(c->getDecorations()[0].get());
    EXPECT_EQ(c->getOpenCategory(), -1);
    EXPECT_TRUE(c->getGridItems().empty());
    EXPECT_EQ(dynamic_cast<SelectableAdapter*>(c->getCategoryList()->getAdapter())->getSelected(),
              -1);
    // The sticker's position within its container is used directly as a point of the scene. That
    // works because the container sits at the layer's origin, as the layout test checks, and is
    // not scaled here.
    const Vec2 start = sticker->getPosition();
    h().dragScene(start, start + Vec2(-60, -40), 0.3);
    // The distance is compared with a small tolerance, since the position is reached by adding up
    // float steps of the drag.
    EXPECT_LT(sticker->getPosition().distance(start + Vec2(-60, -40)), 0.01f);

    // The grid lies over the sticker: a drag there scrolls the grid, it does not move it.
    openCategory(kToppers);
    const Vec2 moved = sticker->getPosition();
    // The same drag is made twice from the same point, first with the grid open and then with it
    // closed. Since the second one moves the sticker, the first was held back by the open grid and
    // not by a badly aimed touch.
    h().dragScene(moved, moved + Vec2(50, 0), 0.3);
    EXPECT_EQ(sticker->getPosition(), moved);
    openCategory(kToppers);
    h().dragScene(moved, moved + Vec2(50, 0), 0.3);
    EXPECT_LT(sticker->getPosition().distance(moved + Vec2(50, 0)), 0.01f);
}

TEST_P(CakeLayerTest, ExtrasAndToppersAreStickersHeldInTheirRectangles) {
    CakeLayer* c = openCake();
    ASSERT_NE(c, nullptr);
    choose(1);
    sounds.clear();
    apply(kExtras, 3);
    apply(kToppers, 5);
    ASSERT_EQ(c->getDecorations().size(), 2u);
    EXPECT_EQ(countSounds("effect.play add.mp3"), 2);
    // Start position and allowed rectangle for each kind of sticker, in design coordinates. The
    // toppers' rectangle is lower than the extras', 600 high against 720, on the same floor at
    // 127.
    struct Case {
        const char* picture;
        Vec2 start;
        lace::Rect limit;
    };
    const Case cases[] = {
        {"category/category/extra/extra3.png", at(384, 600),
         VisibleRect::getRealRect(0, 127, 768, 720)},
        {"category/category/topper/topper5.png", at(384, 650),
         VisibleRect::getRealRect(0, 127, 768, 600)},
    };
    // Decorations are kept in the order they were applied, so index 0 is the extra and index 1 the
    // topper, the same order as the cases.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].picture);
        auto* s = dynamic_cast<DecorationMoveSprite*>(c->getDecorations()[i].get());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getPictureName(), cases[i].picture);
        EXPECT_EQ(s->getParent(), c->getCakeContainer());
        EXPECT_EQ(s->getLocalZOrder(), 3);
        EXPECT_EQ(s->getPosition(), cases[i].start);
        EXPECT_EQ(s->getRect(), cases[i].limit);
        EXPECT_EQ(s->getMoveType(), MoveInRect);
        EXPECT_TRUE(s->isEnable());
    }
    // A sparkle on the screen for each.
    EXPECT_EQ(sparkles(c), 2);
    // Dragged far down, the topper stops at its rectangle's floor.
    Button* topper = c->getDecorations()[1].get();
    const Vec2 from = topper->getPosition();
    // The drag is far longer than the room below: from a start near 650, 900 down would end near
    // -250, well under the floor at 127. The result is checked as a band of 20 units above the
    // floor, not as an exact value.
    h().dragScene(from, from + Vec2(0, -900), 1.0);
    EXPECT_GE(topper->getPositionY(), at(0, 127).y);
    EXPECT_LT(topper->getPositionY(), at(0, 127).y + 20);
}

// Frosting mode and sticker mode exclude each other: while the brush is enabled the stickers take
// no touch, and applying anything from another category turns both round. The sticker's raw
// pointer stays good throughout, since nothing here removes a decoration.
TEST_P(CakeLayerTest, AFrostingFreezesTheStickersAndAnyOtherItemFreesThem) {
    CakeLayer* c = openCake();
    ASSERT_NE(c, nullptr);
    choose(0);
    apply(kExtras, 0);
    apply(kFrosting, 2);
    ScribbleTouchNode* brush = c->getFrostingBrush();
    ASSERT_NE(brush, nullptr);
    EXPECT_TRUE(brush->isEnabled());
    EXPECT_EQ(brush->getParent(), c->getCakeContainer());
    EXPECT_EQ(brush->getPosition(), at(384, 512));
    EXPECT_EQ(brush->getCanvas()->getPixelsWide(), 388);
    EXPECT_EQ(brush->getCanvas()->getPixelsHigh(), 396);
    Button* sticker = c->getDecorations()[0].get();
    EXPECT_FALSE(sticker->isEnable());
    // Frozen, but it keeps its look.
    EXPECT_EQ(sticker->getColor(), lace::Color3B::WHITE);
    // The finger paints now: a stroke over the sticker reaches the canvas.
    const Vec2 p = sticker->getPosition();
    // The stroke runs 60 below the sticker's middle, from 40 left to 40 right of it, so its
    // midpoint is p plus (0, -60). A sticker that still took touches could move, and a brush that
    // did not would leave the canvas empty.
    h().dragScene(p + Vec2(-40, -60), p + Vec2(40, -60), 0.2);
    EXPECT_EQ(sticker->getPosition(), p);
    // This is stampAt's conversion the other way round: node space has its origin at the canvas's
    // middle, so half the canvas size is added to get a pixel counted from the bottom-left corner.
    const Vec2 local = brush->convertToNodeSpace(p + Vec2(0, -60)) + Vec2(194, 198);
    EXPECT_GT(canvasPixel(static_cast<int>(local.x), static_cast<int>(local.y)).a, 0);

    // Each round chooses the frosting again first, so the sticker is known to be frozen before the
    // other item frees it. Icing is included because it ends the painting too, although it is no
    // sticker itself.
    for (int category : {kExtras, kIcing, kToppers}) {
        SCOPED_TRACE(category);
        apply(kFrosting, 2);
        EXPECT_FALSE(sticker->isEnable());
        apply(category, 1);
        EXPECT_FALSE(brush->isEnabled());
        EXPECT_TRUE(sticker->isEnable());
    }
}

// The recoloured frostings are made once each and then taken from the brush's own table;
// 23 and 24 are their own pictures.
TEST_P(CakeLayerTest, FrostingsAreRecolouredOnceAndTheLastTwoAreLeftAlone) {
    CakeLayer* c = openCake();
    ASSERT_NE(c, nullptr);
    choose(1);
    auto chooseFrosting = [&](int i) { apply(kFrosting, i); };
    struct Case {
        int frosting;
        bool recoloured;
    };
    // The first and last frosting of each group: 0 and 14 on the first base, 15 and 22 on the
    // second, 23 and 24 with pictures of their own.
    const Case cases[] = {{0, true}, {14, true}, {15, true}, {22, true}, {23, false}, {24, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.frosting);
        chooseFrosting(k.frosting);
        ASSERT_TRUE(c->getFrostingBrush()->isEnabled());
        lace::Sprite* target = c->getFrostingBrush()->getScribble()->getTarget();
        ASSERT_NE(target, nullptr);
        // The brush's table is keyed by the frosting's own number and the chosen cake, here 1,
        // even for a recoloured target whose pixels come from a shared base picture.
        const std::string name =
            "category/category/frosting/cake1_" + std::to_string(k.frosting) + ".png";
        EXPECT_TRUE(c->getFrostingBrush()->isHasTarget(name));
        // The target is centred on the 388 by 396 canvas, so its pixels line up one to one with
        // the canvas's.
        EXPECT_EQ(target->getPosition(), Vec2(194, 198));
        // A recoloured picture is made in memory; a plain one keeps its file's name.
        EXPECT_EQ(target->getPictureName(), k.recoloured ? "" : name);
        EXPECT_TRUE(target->getTexture()->hasPremultipliedAlpha());
        // Another frosting, then this one again: the very same target, nothing made anew.
        chooseFrosting(k.frosting == 0 ? 1 : 0);
        EXPECT_NE(c->getFrostingBrush()->getScribble()->getTarget(), target);
        chooseFrosting(k.frosting);
        EXPECT_EQ(c->getFrostingBrush()->getScribble()->getTarget(), target);
    }
}

TEST_P(CakeLayerTest, PaintedStrokesStayWhenTheSameFrostingIsChosenAgain) {
    CakeLayer* c = openCake();
    ASSERT_NE(c, nullptr);
    choose(0);
    apply(kFrosting, 4);
    // One stamp at the very middle of the canvas, whose colour is then compared after each new
    // choice. The same frosting again must neither clear the canvas nor touch the pixel.
    stampAt(194, 198);
    const lace::Color4B painted = canvasPixel(194, 198);
    ASSERT_GT(painted.a, 0);
    apply(kFrosting, 4);
    EXPECT_EQ(canvasPixel(194, 198), painted);
    // Another frosting changes only what is painted from now on.
    apply(kFrosting, 9);
    EXPECT_EQ(canvasPixel(194, 198), painted);
}

// Recoloured targets are premultiplied for drawing, so a soft edge keeps its brightness:
// a frosting of no shift paints exactly its decoded base, a shifted one the recoloured
// straight colour premultiplied by its alpha. Frostings 0 to 14 come from the first base,
// 15 to 22 from the second.
TEST_P(CakeLayerTest, RecolouredFrostingKeepsSoftEdgesBright) {
    useFixtureFolder();
    // Bases whose alpha falls from 255 to 1 across the picture, in two colours.
    const lace::Color4B colours[] = {{200, 120, 60, 0}, {60, 90, 210, 0}};
    for (int set = 0; set < 2; ++set) {
        const lace::Color4B c = colours[set];
        gametest::writePicture(
            fixturePath("category/category/frosting/cake0_" + std::to_string(set) + ".png"), 388,
            396, [c](int x, int) {
                // Integer arithmetic gives 255 at x = 0 and 1 at x = 387. At x = 150 it is 255 -
                // 98 = 157, and no column becomes fully transparent, so each one keeps some colour
                // to compare.
                return lace::Color4B(c.r, c.g, c.b, static_cast<uint8_t>(255 - x * 254 / 387));
            });
    }
    CakeLayer* c = openCake();
    ASSERT_NE(c, nullptr);
    choose(0);
    // The hue is the shift the pack's table is expected to hold for that frosting. It is repeated
    // here so that the expected colour can be worked out without the screen.
    struct Case {
        int frosting;
        int base;
        int hue;  // of the pack's table: fro0 and fro15 shift nothing, fro1 turns the hue by 24
    };
    for (const Case& k : {Case{0, 0, 0}, Case{1, 0, 24}, Case{15, 1, 0}}) {
        SCOPED_TRACE(k.frosting);
        auto base = decode("category/category/frosting/cake0_" + std::to_string(k.base) + ".png");
        ASSERT_NE(base, nullptr);
        apply(kFrosting, k.frosting);
        // Four columns from nearly solid to nearly clear: the alphas are 242, 157, 59 and 6. An
        // error in handling alpha would grow towards the right.
        for (int x : {20, 150, 300, 380}) {
            stampAt(x, 198);
            // The decoded picture is stored row by row from the top, four bytes a pixel. Row 198
            // at x = 20 starts at byte (198 * 388 + 20) * 4 = 307376.
            const unsigned char* d = base->getData() + (198 * 388 + x) * 4;
            const uint8_t a = d[3];
            // The decoded colours are already multiplied by alpha, and the hue has to be turned on
            // straight ones. So the expected value is divided out, recoloured and multiplied back
            // in, in that order.
            unsigned char rgba[4] = {lace::Image::unpremultiplyChannel(d[0], a),
                                     lace::Image::unpremultiplyChannel(d[1], a),
                                     lace::Image::unpremultiplyChannel(d[2], a), a};
            ImageColorSpace::recolourPixels(rgba, 1, k.hue, 0, 0);
            // The canvas counts its rows from the bottom, so the picture's row 198 is canvas row
            // 396 - 1 - 198 = 197. The stamp was made one row higher, which is close enough to
            // cover it.
            const lace::Color4B got = canvasPixel(x, 396 - 1 - 198);
            // The canvas is not cleared between the cases, so the same points are stamped again.
            // The alpha must still be the base's own: if stamps were blended over each other, 157
            // on 157 would come out near 217.
            EXPECT_EQ(got.a, a) << x;
            const uint8_t want[3] = {lace::Image::premultiplyChannel(rgba[0], a),
                                     lace::Image::premultiplyChannel(rgba[1], a),
                                     lace::Image::premultiplyChannel(rgba[2], a)};
            // Dividing by alpha and multiplying back rounds twice, so each colour channel may be
            // off by one. The alpha passes through unchanged and is compared exactly.
            EXPECT_NEAR(got.r, want[0], 1) << x;
            EXPECT_NEAR(got.g, want[1], 1) << x;
            EXPECT_NEAR(got.b, want[2], 1) << x;
        }
    }
}

TEST_P(CakeLayerTest, AMissingColourIsLoggedAndTheBaseIsUsedAsItIs) {
    useFixtureFolder();
    // The pack's table without fro5.
    lace::ValueMap table = lace::FileUtils::getInstance()->getValueMapFromFile("cakehsv.plist");
    // One entry for each recoloured frosting, 0 to 22. The count guards the setup, so that taking
    // one out really leaves a table with a single gap.
    ASSERT_EQ(table.size(), 23u);
    table.erase("fro5");
    std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    for (const auto& [key, value] : table) {
        plist += "<key>" + key + "</key><array>";
        for (const lace::Value& v : value.asValueVector())
            plist += "<integer>" + std::to_string(v.asInt()) + "</integer>";
        plist += "</array>";
    }
    plist += "</dict></plist>\n";
    gametest::writeText(fixturePath("cakehsv.plist"), plist);
    // The recorder starts before the screen is opened, so a message is caught whether the table is
    // read on opening or when a frosting is chosen.
    gametest::LogRecorder log;
    CakeLayer* c = openCake();
    ASSERT_NE(c, nullptr);
    choose(0);
    apply(kFrosting, 5);
    EXPECT_TRUE(log.hasAll({"cakehsv.plist", "fro5"}));
    ASSERT_TRUE(c->getFrostingBrush()->isEnabled());
    stampAt(194, 198);
    stampAt(100, 300);
    auto base = decode("category/category/frosting/cake0_0.png");
    for (auto [x, y] : {std::pair{194, 198}, std::pair{100, 300}}) {
        // Canvas rows count from the bottom and picture rows from the top, so y = 300 is picture
        // row 95. No colour is converted on this path, which is why the comparison below is exact
        // on all four channels.
        const unsigned char* d = base->getData() + ((395 - y) * 388 + x) * 4;
        EXPECT_EQ(canvasPixel(x, y), lace::Color4B(d[0], d[1], d[2], d[3])) << x << "," << y;
    }
    // Others still recolour.
    EXPECT_FALSE(log.has("fro6"));
    // A neighbour with an entry goes through the same table. Its name must stay out of the log
    // both before and after it is chosen, so one gap does not spoil the rest.
    apply(kFrosting, 6);
    EXPECT_FALSE(log.has("fro6"));
}

TEST_P(CakeLayerTest, MissingPicturesLeaveTheirItemOutAndTheScreenCanBeLeft) {
    useFixtureFolder();
    gametest::LogRecorder log;
    CakeLayer* c = openCake();
    ASSERT_NE(c, nullptr);
    choose(0);
    // Point the catalogue's pictures at names the pack does not have: the grid's icons stay,
    // the decorations they name do not exist for cake 0 under this search path set.
    lace::FileUtils::getInstance()->setSearchPaths({_dir / "fixture"});
    // The clicks are handed straight to the layer, without opening a grid. Frosting 3 has to fail
    // on its base, cake0_0.png, while frosting 23 fails on its own picture, so both ways of
    // building a target are covered.
    c->gridItemClick(nullptr, 3, CakeLayer::kExtras);
    c->gridItemClick(nullptr, 3, CakeLayer::kIcing);
    c->gridItemClick(nullptr, 3, CakeLayer::kFrosting);
    c->gridItemClick(nullptr, 23, CakeLayer::kFrosting);
    EXPECT_TRUE(c->getDecorations().empty());
    EXPECT_EQ(c->getIcing(), nullptr);
    // The brush exists even though no target could be made, but it stays disabled, so the finger
    // does not start painting with nothing to paint.
    ASSERT_NE(c->getFrostingBrush(), nullptr);
    EXPECT_FALSE(c->getFrostingBrush()->isEnabled());
    EXPECT_TRUE(log.has("category/category/extra/extra3.png"));
    EXPECT_TRUE(log.has("category/category/icing/icing0_3.png"));
    EXPECT_TRUE(log.has("category/category/frosting/cake0_0.png"));
    EXPECT_TRUE(log.has("category/category/frosting/cake0_23.png"));
    // With the pack back, an unknown category only plays its sound.
    useFixtureFolder();
    sounds.clear();
    const size_t parts = c->getCakeContainer()->getChildrenCount();
    // No category has the id 17. The click must leave the container's children as they were, and
    // the add sound shows that it was handled at all.
    c->gridItemClick(nullptr, 0, 17);
    EXPECT_EQ(countSounds("effect.play add.mp3"), 1);
    EXPECT_EQ(c->getCakeContainer()->getChildrenCount(), parts);
    h().keyBack();
    h().step();
    EXPECT_NE(dynamic_cast<MapLayer*>(host->getCurrentStep()), nullptr);
}

TEST_P(CakeLayerTest, ASecondIcingReplacesTheFirstInPlace) {
    CakeLayer* c = openCake();
    ASSERT_NE(c, nullptr);
    choose(2);
    apply(kIcing, 3);
    lace::Sprite* icing = c->getIcing();
    ASSERT_NE(icing, nullptr);
    EXPECT_EQ(icing->getPictureName(), "category/category/icing/icing2_3.png");
    EXPECT_EQ(icing->getParent(), c->getCakeContainer());
    EXPECT_EQ(icing->getLocalZOrder(), 1);
    EXPECT_EQ(icing->getPosition(), at(384, 512));
    // Counted with the first icing already in place. The second choice must keep both this number
    // and the sprite's address, so just the picture on the sprite changes.
    const size_t parts = c->getCakeContainer()->getChildrenCount();
    apply(kIcing, 7);
    EXPECT_EQ(c->getIcing(), icing);
    EXPECT_EQ(icing->getPictureName(), "category/category/icing/icing2_7.png");
    EXPECT_EQ(c->getCakeContainer()->getChildrenCount(), parts);
    EXPECT_EQ(sparkles(c), 2);
}

TEST_P(CakeLayerTest, ResetAsksFirstAndKeepsTheCakeAndTheStand) {
    CakeLayer* c = openCake();
    ASSERT_NE(c, nullptr);
    choose(1);
    apply(kExtras, 0);
    apply(kToppers, 0);
    apply(kIcing, 0);
    apply(kFrosting, 0);
    stampAt(194, 198);
    // The pixel must be painted beforehand, or the check that reset clears it would prove nothing.
    ASSERT_GT(canvasPixel(194, 198).a, 0);

    struct Case {
        const char* name;
        std::function<void()> answer;
        bool resets;
    };
    // The two answers that keep everything come first, because yes takes away what they check for.
    // Answer 1 is no, answer 0 is yes, and the back key counts as no.
    const Case cases[] = {
        {"no", [&] { answer(1); }, false},
        {"the back key on the dialog",
         [&] {
             // The waits give the dialog time to come in before the key is pressed and to go away
             // before the test looks for it again.
             h().wait(0.3);
             h().keyBack();
             h().wait(0.3);
         },
         false},
        {"yes", [&] { answer(0); }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        sounds.clear();
        press(c->getResetButton());
        Dialog* d = dialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getTag(), 10);
        k.answer();
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(host->getCurrentStep(), c);
        EXPECT_EQ(countSounds("effect.play reset.mp3"), k.resets ? 1 : 0);
        // Comparing with k.resets checks both directions in one line: everything must be gone
        // after yes and everything must still be there after the other two.
        EXPECT_EQ(c->getDecorations().empty(), k.resets);
        EXPECT_EQ(c->getIcing() == nullptr, k.resets);
        EXPECT_EQ(canvasPixel(194, 198).a == 0, k.resets);
    }
    EXPECT_FALSE(c->getFrostingBrush()->isEnabled());
    std::vector<std::string> left;
    // Children that are not sprites are passed over, among them the brush, which stays in the
    // container after a reset. The names come in drawing order: back of the stand, cake, front.
    for (lace::Node* n : c->getCakeContainer()->getChildren())
        if (auto* s = dynamic_cast<lace::Sprite*>(n)) left.push_back(s->getPictureName());
    EXPECT_EQ(left, (std::vector<std::string>{"cake_stand0.png", "cake1.png", "cake_stand_1.png"}));
    // The stored frosting is still there: choosing it again builds nothing.
    EXPECT_TRUE(c->getFrostingBrush()->isHasTarget("category/category/frosting/cake1_0.png"));
}

// The cake screen can be entered from two places, and where it leads on leaving depends on which
// one it was. The finish tests run once for each.
struct Way {
    const char* name;
    bool fromCeremony;
};

class CakeFinishTest : public CakeLayerTest {};

TEST_P(CakeFinishTest, NextKeepsTheCakeZoomsAndLeavesForWhereItCameFrom) {
    for (const Way& way : {Way{"from the map", false}, Way{"from the ceremony", true}}) {
        SCOPED_TRACE(way.name);
        // The first round moves the game's progress on, so every round starts from cleared data.
        GameData::clearData();
        CakeLayer* c = way.fromCeremony ? openFromCeremony<CakeLayer>()
                                        : openFromMap<CakeLayer>(MapLayer::kCake);
        ASSERT_NE(c, nullptr);
        // Set after the screen is open and before leaving it, so the true value found later can
        // come from nothing but the leaving itself.
        lace::UserDefault::getInstance()->setBoolForKey("card_key", false);
        choose(0);
        apply(kToppers, 2);
        sounds.clear();
        press(c->getNextButton());
        // At once: the picture, the key, the sound; no dialog.
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_TRUE(c->isFinishing());
        EXPECT_TRUE(GameData::getGameData("card_key"));
        EXPECT_EQ(countSounds("effect.play female_pellory_fantastic_igirl.mp3"), 1);
        auto picture = decode(dataFile("cakeCache.png"));
        ASSERT_NE(picture, nullptr);
        const lace::Size& real = VisibleRect::getRealDesignSize();
        EXPECT_EQ(picture->getWidth(), static_cast<int>(real.width));
        EXPECT_EQ(picture->getHeight(), static_cast<int>(real.height));
        // The container alone, over a dimmed screen, with a cover that takes every touch.
        auto children = c->getChildren();
        // The layer's other children, the buttons, lists and banner, are gone by now. With all
        // three left at depth 300, the order they were added in decides: the dimming layer, the
        // cake, then the clear cover on top.
        ASSERT_EQ(children.size(), 3u);
        EXPECT_NE(dynamic_cast<EventLayer*>(children[0]), nullptr);
        EXPECT_EQ(children[1], c->getCakeContainer());
        EXPECT_EQ(children[2]->getOpacity(), 0);
        for (lace::Node* n : children)
            EXPECT_EQ(n->getLocalZOrder(), 300);
        // The anchor is the point the zoom grows from, so the cake swells about a spot somewhat
        // below the middle.
        EXPECT_EQ(c->getCakeContainer()->getAnchorPoint(), Vec2(0.5f, 0.38f));
        Button* topper = c->getDecorations()[0].get();
        // From here to the end of the round this name hides the fixture's at() helper. The drag
        // that follows begins inside the topper, and the cover has to take it.
        const Vec2 at = topper->getPosition();
        h().dragScene(topper->convertToWorldSpace(Vec2(80, 100)),
                      topper->convertToWorldSpace(Vec2(80, 100)) + Vec2(60, 0), 0.2);
        EXPECT_EQ(topper->getPosition(), at);

        // By now the zoom has reached its full 1.4. The next step is already waiting at the host
        // while the cake is still the current one, and the longer wait below carries the change
        // through.
        h().wait(0.85);
        EXPECT_NEAR(c->getCakeContainer()->getScale(), 1.4f, 1e-4);
        // Zoomed in: the next step is handed over, the host's next button stays hidden.
        ASSERT_NE(host->getPendingStep(), nullptr);
        EXPECT_FALSE(host->getNextBtn()->isVisible());
        EXPECT_EQ(host->getCurrentStep(), c);
        h().wait(1.7);
        Step* now = host->getCurrentStep();
        if (way.fromCeremony) {
            EXPECT_NE(dynamic_cast<CeremonyLayer*>(now), nullptr);
            // From the ceremony the step is Married, from the map it is CakeDone. Both the screen
            // shown and the stored progress have to agree with the way in.
            EXPECT_EQ(GameData::getGameStep(), GameStep::Married);
        } else {
            EXPECT_NE(dynamic_cast<MapLayer*>(now), nullptr);
            EXPECT_EQ(GameData::getGameStep(), GameStep::CakeDone);
        }
    }
}

TEST_P(CakeFinishTest, TheBackKeyLeavesWithoutAPictureButOpensTheCard) {
    for (const Way& way : {Way{"from the map", false}, Way{"from the ceremony", true}}) {
        SCOPED_TRACE(way.name);
        GameData::clearData();
        CakeLayer* c = way.fromCeremony ? openFromCeremony<CakeLayer>()
                                        : openFromMap<CakeLayer>(MapLayer::kCake);
        ASSERT_NE(c, nullptr);
        lace::UserDefault::getInstance()->setBoolForKey("card_key", false);
        sounds.clear();
        // Still choosing: the back key works all the same.
        h().keyBack();
        h().step();
        EXPECT_NE(host->getCurrentStep(), c);
        EXPECT_EQ(countSounds("effect.play previous.mp3"), 1);
        EXPECT_TRUE(GameData::getGameData("card_key"));
        // The picture belongs to the next button. Leaving by the back key must set the card key
        // and move the game on without writing one.
        EXPECT_FALSE(lace::FileUtils::getInstance()->isFileExist(dataFile("cakeCache.png")));
        EXPECT_EQ(GameData::getGameStep(), way.fromCeremony ? GameStep::Married : GameStep::CakeDone);
        if (way.fromCeremony) {
            EXPECT_NE(dynamic_cast<CeremonyLayer*>(host->getCurrentStep()), nullptr);
        } else {
            // The map it returns to has the card house open.
            auto* map = dynamic_cast<MapLayer*>(host->getCurrentStep());
            ASSERT_NE(map, nullptr);
            EXPECT_TRUE(map->getHouse(MapLayer::kCard)->isEnable());
        }
    }
}

TEST_P(CakeFinishTest, TheScreenSaysGoodbyeOnce) {
    gametest::LogRecorder log;
    CakeLayer* c = openCake();
    ASSERT_NE(c, nullptr);
    h().keyBack();
    // A few extra frames are run after the key, so a second release message that came a little
    // late would be counted too.
    h().step(3);
    EXPECT_EQ(log.count("decoration release"), 1);
}

// A TEST_P runs for the parameters its own suite is given, and a suite derived from this one does
// not inherit them. That is why the two derived suites have lines of their own below.
GAMETEST_ON_PHONE_AND_TABLET(CakeLayerTest);

// On every shape a phone or tablet has, the items' grid ends above the reset and next
// buttons (the cake's and the card's grids are made alike), and inside the visible area.
class DecorationOnEveryShape : public CakeLayerTest {};

TEST_P(DecorationOnEveryShape, TheGridEndsAboveTheResetAndNextButtons) {
    CakeLayer* c = openCake();
    ASSERT_NE(c, nullptr);
    GridView* grid = c->getItemGrid();
    // Node space starts at the bottom-left corner whatever the anchor is, so y = 0 is the grid's
    // lower edge and the view's height its upper one, although the grid is placed by its top.
    const float bottom = grid->convertToWorldSpace(Vec2(0, 0)).y;
    const float top = grid->convertToWorldSpace(Vec2(0, grid->getViewSize().height)).y;
    const lace::Rect visible = gametest::SceneDump::visibleArea();
    EXPECT_LE(top, visible.getMaxY());
    for (Button* b : {c->getResetButton(), c->getNextButton()}) {
        ASSERT_NE(b, nullptr);
        const lace::Rect shown = gametest::shownOnScreen(b);
        // Strictly greater: a grid that just touched a button would fail. The message gives both
        // heights, so a failure on one shape shows how far they overlap.
        EXPECT_GT(bottom, shown.getMaxY())
            << b->getPictureName() << " reaches " << shown.getMaxY() << ", the grid down to "
            << bottom;
        EXPECT_TRUE(gametest::SceneDump::inside(shown, visible)) << b->getPictureName();
    }
}

GAMETEST_ON_EVERY_SHAPE(DecorationOnEveryShape);
// The finishing tests have a suite of their own and need their own line to run on both devices.
GAMETEST_ON_PHONE_AND_TABLET(CakeFinishTest);

}  // namespace
