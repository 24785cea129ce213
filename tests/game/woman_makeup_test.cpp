// The bride's makeup screen on both frame shapes: its layout, the five presses of next and
// where input comes back, the tools of each stage and the tests that end the stages, the
// makeup categories and colours, the lip recolouring, and the face kept at the end.
#include <filesystem>
#include <functional>

#include "FigurePicture.h"
#include "framework/VisibleRect.h"
#include "framework/PictureName.h"
#include "makeup_fixture.h"
#include "scene_dump.h"
#include "widgets/ImageColorSpace.h"

using lace::Rect;
using lace::Size;
using lace::Vec2;

namespace {

class MakeUpTest : public gametest::MakeUpFixture {
protected:
    // A canvas point pinned to the bottom edge, in the scene.
    static Vec2 bottom(float x, float y) { return VisibleRect::getRealPoint(x, y, false, true); }
    // A new game's makeup stage with the category picked: its tool and its canvas.
    std::pair<MoveSprite*, ScribbleNode*> toCategory(int c) {
        open(0);
        toMakeup();
        pickCategory(c);
        return {screen()->tool(kMakeupToolFirst + c), screen()->canvas(kMakeupToolFirst + c)};
    }
    static bool nextShown(const gametest::SceneDump& d) {
        const gametest::Json* next = d.picture("btn_next.png");
        return next && (*next)["visible"].boolean;
    }
};

// One row of the screen's layout: a canvas point placed with edge flags.
struct Placed {
    const char* what;
    lace::Node* node;
    lace::Node* parent;
    Vec2 at;
    bool bottom, left;
    int z;
    int tag;
    const char* picture;  // nullptr: not a sprite
};

TEST_P(MakeUpTest, TheScreenIsLaidOutFromTheBottomAndThePanelFromTheLeft) {
    open(0);
    W* s = screen();
    lace::Node* table = nullptr;
    for (lace::Node* c : s->getChildren())
        if (auto* sp = dynamic_cast<lace::Sprite*>(c);
            sp && sp->getPictureName() == "mirrotable.png")
            table = sp;
    lace::Node* tools = s->studio().tools;
    const Placed rows[] = {
        {"mirror table", table, s, {384, 512}, true, false, 0, -1, "mirrotable.png"},
        {"neck", s->getNeck(), s, {384, 596}, true, false, 0, -1, "famale face/neck0.png"},
        {"face layer", s->studio().face, s, {126, 275}, true, false, 0, -1, nullptr},
        {"dirt", s->cleaning().dirt(), s, {397, 540}, true, false, 0, -1, nullptr},
        {"hair", s->studio().hair, s, {384, 596}, true, false, 1, -1, "famale face/hair0_0.png"},
        {"mask grid", s->studio().maskGrid, s, {0, 0}, false, false, 2, -1, nullptr},
        {"tools layer", tools, s, {0, 0}, false, false, 2, -1, nullptr},
        {"headband", s->cleaning().headband(), tools, {127, 151}, true, false, 1, 1, "headband.png"},
        {"holder", s->cleaning().holder(), tools, {384, 168}, true, false, 0, -1, "cleaner_h.png"},
        {"cleaner", s->cleaning().cleaner(), tools, {384, 168}, true, false, 1, 0, "cleaner.png"},
        {"shower", s->cleaning().shower(), tools, {654.3f, 234.8f}, true, false, 0, 2, "shower.png"},
        {"bubbles", s->cleaning().foam(), s, {384, 600}, true, false, 2, -1, nullptr},
        {"colour panel", s->painting().panel(), s, {-136, 226}, false, true, 10, -1, "frame.png"},
    };
    for (const Placed& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_NE(r.node, nullptr);
        EXPECT_EQ(r.node->getParent(), r.parent);
        const Vec2 expected =
            r.at == Vec2(0, 0) && !r.bottom && !r.left
                ? Vec2(0, 0)
                : VisibleRect::getRealPoint(r.at.x, r.at.y, false, r.bottom, r.left, false);
        EXPECT_NEAR(r.node->getPositionX(), expected.x, 1e-3);
        EXPECT_NEAR(r.node->getPositionY(), expected.y, 1e-3);
        EXPECT_EQ(r.node->getLocalZOrder(), r.z);
        EXPECT_EQ(r.node->getTag(), r.tag);
        if (r.picture) {
            EXPECT_EQ(static_cast<lace::Sprite*>(r.node)->getPictureName(), r.picture);
        }
    }
    // Equal z-orders are drawn in the table's order.
    std::vector<lace::Node*> order;
    for (lace::Node* c : s->getChildren())
        order.push_back(c);
    EXPECT_EQ(order, (std::vector<lace::Node*>{
                         table, s->getNeck(), s->studio().face, s->cleaning().dirt(), s->studio().hair,
                         s->studio().maskGrid, tools, s->cleaning().foam(), s->painting().panel()}));
    // The head is centred in the 516 x 642 face layer, the only thing the snapshot takes.
    EXPECT_EQ(s->studio().face->getContentSize(), Size(516, 642));
    ASSERT_NE(s->studio().head, nullptr);
    EXPECT_EQ(s->studio().head->getParent(), s->studio().face);
    EXPECT_EQ(s->studio().head->getPosition(), Vec2(258, 321));
    EXPECT_EQ(s->studio().head->getPictureName(), "famale face/head0_0.png");
    EXPECT_EQ(s->painting().panel()->getAnchorPoint(), Vec2(0.5f, 0));
    // Limits from the cleaner's place; the headband's from the hair's box.
    const Vec2 c = s->cleaning().cleaner()->getPosition();
    EXPECT_EQ(s->cleaning().cleaner()->getRect(), Rect(c.x - 150, c.y + 200, 370, 400));
    EXPECT_EQ(s->studio().washArea, Rect(c.x - 150, c.y + 200, 500, 530));
    EXPECT_EQ(s->cleaning().shower()->getRect(), s->studio().washArea);
    EXPECT_EQ(s->cleaning().headband()->getRect(), s->studio().hair->getBoundingBox());
    EXPECT_EQ(s->cleaning().shower()->getAnchorPoint(), Vec2(0.2230f, 0.8412f));
    EXPECT_EQ(s->cleaning().shower()->getTargetAnPoint(), Vec2(0.0534f, 0.9088f));
    // Only the headband can be used at first; it wiggles, and next is hidden but ours.
    EXPECT_TRUE(s->cleaning().headband()->isEnable());
    EXPECT_GT(s->cleaning().headband()->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(s->cleaning().cleaner()->isEnable());
    EXPECT_FALSE(s->cleaning().shower()->isEnable());
    EXPECT_FALSE(next()->isVisible());
    EXPECT_FALSE(next()->isEnable());
    EXPECT_EQ(host->getNextListener(), static_cast<ButtonTouchListener*>(s));
    EXPECT_FALSE(s->cleaning().foam()->isActive());
    // The face starts fully dirty.
    EXPECT_NEAR(s->cleaning().dirt()->coveredFraction(), 1.0f, 1e-6);
}

TEST_P(MakeUpTest, TheHeadbandDroppedOffTheHairGoesBackAndOnTheHairFreesTheTools) {
    open(1);
    W* s = screen();
    lace::RefPtr<MoveSprite> kept(s->cleaning().headband());
    MoveSprite* band = kept.get();
    const Vec2 home = band->getPosition();
    auto at = Autoplay::pressPoint(band);
    ASSERT_TRUE(at.has_value());
    const Rect hair = s->studio().hair->getBoundingBox();
    drag(*at, autoplay::line(*at, Vec2(hair.getMaxX() + 40, hair.getMidY()), 8));
    h().wait(0.3);
    EXPECT_EQ(s->cleaning().headband(), band);
    EXPECT_EQ(band->getPosition(), home);
    EXPECT_GT(band->getNumberOfRunningActions(), 0u);  // wiggling again
    EXPECT_FALSE(s->cleaning().cleaner()->isEnable());
    EXPECT_FALSE(s->cleaning().shower()->isEnable());
    EXPECT_EQ(s->studio().hair->getPictureName(), "famale face/hair1_0.png");

    dropHeadband();
    EXPECT_EQ(s->cleaning().headband(), nullptr);
    EXPECT_EQ(band->getParent(), nullptr);
    EXPECT_EQ(s->studio().hair->getPictureName(), "famale face/hair1_1.png");
    EXPECT_TRUE(s->cleaning().cleaner()->isEnable());
    EXPECT_TRUE(s->cleaning().shower()->isEnable());
}

// Bubbles come where the cleaner goes over the face, never within an existing one's
// 110 x 90 box; the shower takes those under the point 50 units left of and below its head.
TEST_P(MakeUpTest, BubblesAreMadeOutsideEachOthersBoxesAndWashedUnderTheShowerHead) {
    open(0);
    dropHeadband();
    W* s = screen();
    MoveSprite* cleaner = s->cleaning().cleaner();
    const Rect area = s->cleaning().bubbleArea();
    const Vec2 first = area.origin + Vec2(100, 100);
    struct Move {
        Vec2 to;
        size_t bubbles;
    };
    const Move moves[] = {
        {first, 1},
        {first + Vec2(54, 0), 1},  // inside the first one's box
        {first + Vec2(0, 44), 1},  // its top edge
        {first + Vec2(56, 0), 2},  // just outside it
        {first + Vec2(150, 100), 3},
        {area.origin + Vec2(-30, 100), 3},  // off the face: foam, but no bubble
        // inside the cleaner's area but past the face's oval (its lower right): no bubble
        // spills over the hair or the neck
        {area.origin + Vec2(360, 390), 3},
    };
    auto at = Autoplay::pressPoint(cleaner);
    ASSERT_TRUE(at.has_value());
    h().downScene(*at);
    for (const Move& m : moves) {
        h().moveScene(m.to);
        EXPECT_EQ(s->cleaning().bubbles().size(), m.bubbles) << m.to.x << "," << m.to.y;
    }
    EXPECT_TRUE(s->cleaning().foam()->isActive());
    h().upScene(moves[6].to);
    EXPECT_FALSE(s->cleaning().foam()->isActive());
    h().wait(0.3);
    EXPECT_EQ(cleaner->getPictureName(), "cleaner.png");

    // The shower's head held so that the point below and left of it is just off, then on,
    // each bubble.
    MoveSprite* shower = s->cleaning().shower();
    const Vec2 b0 = s->cleaning().bubbles()[0]->getPosition();
    const Vec2 b2 = s->cleaning().bubbles()[2]->getPosition();
    struct Wash {
        Vec2 tip;
        size_t left;
    };
    const Wash washes[] = {
        {b0 + Vec2(50 - 57, 50), 3},  // the point just left of the first one
        {b0 + Vec2(50, 50), 2},
        {b2 + Vec2(50, 50 + 47), 2},  // just above the third one
        {b2 + Vec2(50, 50 + 40), 1},
    };
    h().downScene(tipOf(shower));
    for (const Wash& w : washes) {
        h().moveScene(heldAt(shower, {w.tip})[0]);
        EXPECT_EQ(s->cleaning().bubbles().size(), w.left) << w.tip.x << "," << w.tip.y;
    }
    h().upScene(heldAt(shower, {washes[3].tip})[0]);
    h().wait(0.4);
    int left = 0;
    for (lace::Node* c : s->getChildren())
        if (auto* sp = dynamic_cast<lace::Sprite*>(c))
            left += sp->getPictureName().rfind("Bubble_", 0) == 0;
    EXPECT_EQ(left, 1);  // the washed ones faded out and went
}

// The face is clean at the first release of the shower with no bubble left and less than
// 0.55 of the dirt left: a release that misses either changes nothing.
TEST_P(MakeUpTest, TheFaceIsCleanOnlyWithNoBubbleAndLittleDirtLeft) {
    open(0);
    dropHeadband();
    W* s = screen();
    // Rinsing a dirty face with no foam on it.
    stroke(s->cleaning().shower(), {tipOf(s->cleaning().shower()) + Vec2(-20, 120)});
    h().wait(0.3);
    ASSERT_NE(s->cleaning().dirt(), nullptr);
    EXPECT_FALSE(next()->isVisible());

    foam();
    ASSERT_LT(s->cleaning().dirt()->coveredFraction(), kCleanBelow);
    ASSERT_GT(s->cleaning().bubbles().size(), 2u);
    // All bubbles but the last made (the one the sweep below leaves alone).
    const Vec2 last = s->cleaning().bubbles().back()->getPosition();
    Path spare;
    for (const auto& b : s->cleaning().bubbles())
        if (b->getPosition() != last) spare.push_back(b->getPosition() + Vec2(50, 50));
    stroke(s->cleaning().shower(), spare);
    h().wait(0.4);
    ASSERT_EQ(s->cleaning().bubbles().size(), 1u);
    ASSERT_NE(s->cleaning().dirt(), nullptr);
    EXPECT_FALSE(next()->isVisible());

    sounds.clear();
    stroke(s->cleaning().shower(), {last + Vec2(50, 50)});
    EXPECT_TRUE(s->cleaning().bubbles().empty());
    EXPECT_EQ(s->cleaning().dirt(), nullptr);
    EXPECT_TRUE(next()->isVisible());
    EXPECT_EQ(countSounds("effect.play star effect.mp3"), 1);
    int stars = 0;
    for (lace::Node* c : s->getChildren())
        stars += dynamic_cast<lace::ParticleSystem*>(c) && c->getLocalZOrder() == 5;
    EXPECT_EQ(stars, 1);
}

// Next lifted off its shape is no press at all; a touch on it that the system cancels runs
// only the steps common to every cancel.
TEST_P(MakeUpTest, ACancelledNextRunsOnlyTheCommonSteps) {
    open(0);
    clean();
    sounds.clear();
    const Vec2 on = *Autoplay::pressPoint(next());
    const Vec2 off = on + Vec2(-300, 300);
    h().downScene(on);
    h().moveScene(off);
    h().upScene(off);
    EXPECT_TRUE(sounds.empty());
    h().downScene(on);
    h().runner().touchCancel(0, on);
    h().step();
    EXPECT_EQ(sounds, std::vector<std::string>{"effect.stopAll"});
    EXPECT_EQ(screen()->stage(), 0);
    EXPECT_TRUE(inputOn());
    EXPECT_TRUE(next()->isVisible());
    EXPECT_EQ(screen()->getCurrentList(), nullptr);
}

// Input goes off at every press of next and comes back at the end of each list's
// preview, at once, at the end of the bar's slide, and after the swap to the map; the
// stage stays at 4 once the step has ended.
TEST_P(MakeUpTest, EachPressOfNextTurnsInputOffUntilItsTransitionIsOver) {
    open(0);
    clean();
    auto previewFrames = [](ItemList* list) {
        const float overflow = list->getContentSize().width - list->getViewSize().width;
        EXPECT_GT(overflow, 0);
        return std::lround((0.4 + overflow / 1920 + 0.2 + 0.8) * 60);
    };
    pressNext();
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(screen()->stage(), 1);
    int frames = settle();
    ASSERT_NE(screen()->getCurrentList(), nullptr);
    EXPECT_NEAR(frames, previewFrames(screen()->getCurrentList()), 2);
    EXPECT_EQ(screen()->getCurrentList()->getContainer()->getPosition(), Vec2(0, 0));

    pickMask();
    paintMask();
    pressNext();
    EXPECT_FALSE(inputOn());
    frames = settle();
    EXPECT_EQ(screen()->getCurrentList(), screen()->eyeMasking().list());
    EXPECT_NEAR(frames, previewFrames(screen()->eyeMasking().list()), 2);

    press(itemOf(screen()->eyeMasking().list(), 3));
    settle();
    pressNext();
    EXPECT_TRUE(inputOn());  // at once, with the rinse shower still coming
    EXPECT_EQ(screen()->stage(), 3);
    settle();
    stroke(screen()->rinsing().shower(), rinsePath(110));
    h().wait(1.9);
    settle();
    pressNext();
    EXPECT_FALSE(inputOn());
    frames = settle();
    EXPECT_NEAR(frames, 24, 2);  // the bar's slide
    EXPECT_EQ(screen()->stage(), 4);
    EXPECT_EQ(screen()->getCurrentList(), nullptr);
    EXPECT_TRUE(next()->isVisible());

    lace::RefPtr<W> kept(screen());
    pressNext();
    EXPECT_EQ(kept->stage(), 4);
    EXPECT_NE(dynamic_cast<MapLayer*>(host->getCurrentStep()), nullptr);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(GameData::getGameStep(), GameStep::MadeUp);
    EXPECT_TRUE(GameData::getGameData("dress_key"));
}

// Presses while a list slides in and previews itself, and while the makeup bar slides in,
// reach nothing; the same presses work once it is over.
TEST_P(MakeUpTest, TouchesDuringASlideOrAPreviewHaveNoEffect) {
    open(0);
    clean();
    pressNext();
    h().wait(0.5);  // the mask list is in place and previewing
    ASSERT_TRUE(screen()->isSliding());
    ItemList* masks = screen()->getCurrentList();
    ASSERT_NE(masks, nullptr);
    Button* mask = itemOf(masks, 1);
    h().tapScene(mask->convertToWorldSpace(Vec2(60, 70)));
    h().tapScene(next()->getPosition());
    EXPECT_EQ(screen()->masking().brush(), nullptr);
    EXPECT_EQ(screen()->masking().mask(), nullptr);
    settle();
    press(mask);
    EXPECT_NE(screen()->masking().brush(), nullptr);
    EXPECT_NE(screen()->masking().mask(), nullptr);
}

// The brush's tip shows the cream of the mask picked, and changes with the next pick.
TEST_P(MakeUpTest, TheMaskBrushTipTakesTheColourOfTheMaskPicked) {
    open(0);
    toMasks();
    for (int mask : {2, 5, 0}) {
        SCOPED_TRACE(mask);
        pickMask(mask);
        ASSERT_NE(screen()->tool(kMaskBrush), nullptr);
        EXPECT_EQ(screen()->tool(kMaskBrush)->getPictureName(),
                  "mask/mask_use" + std::to_string(mask) + ".png");
    }
}

TEST_P(MakeUpTest, TheMaskCompletesOnlyAboveThreeQuartersAndMoreThanPointEightFive) {
    // A mask picture of 400 counted pixels, so a painted block of 340 is exactly 0.85.
    gametest::ScratchDir fixture;
    std::filesystem::create_directories(fixture / "mask");
    gametest::writePicture(fixture / "mask/mask02.png", 308, 383, [](int x, int y) {
        return x >= 144 && x < 164 && y >= 181 && y < 201 ? lace::Color4B(90, 200, 90, 255)
                                                          : lace::Color4B(0, 0, 0, 0);
    });
    searchFirst(fixture.path());
    open(0);
    toMasks();
    pickMask(2);
    W* s = screen();
    ASSERT_EQ(s->masking().mask()->getTargetPixelCount(), 400);
    struct Case {
        int rows;  // of the 20 painted
        bool done;
    };
    for (const Case& c : {Case{17, false}, Case{18, true}}) {
        SCOPED_TRACE(c.rows);
        auto block = lace::test::makeImage(
            20, c.rows, [](int, int) { return lace::Color4B(200, 80, 80, 255); });
        auto* texture = lace::Texture2D::createWithImage(block.get());
        lace::Sprite* painted = lace::Sprite::createWithTexture(texture);
        painted->setAnchorPoint(Vec2(0, 0));
        painted->setPosition(144, 183);
        lace::RenderTexture* canvas = s->masking().mask()->getCanvas();
        canvas->beginWithClear(0, 0, 0, 0);
        painted->visit(lace::Director::getInstance()->getRenderer(), lace::Mat4(), 0);
        canvas->end();
        lace::Director::getInstance()->getRenderer()->render();
        // Exactly the threshold, or a row above it.
        ASSERT_NEAR(s->masking().mask()->coveredFraction(), c.rows / 20.0, 1e-6);
        // A tap on the brush is a release without a stroke.
        sounds.clear();
        h().tapScene(tipOf(s->masking().brush()));
        h().step();
        EXPECT_EQ(next()->isVisible(), c.done);
        EXPECT_EQ(countSounds("effect.play star effect.mp3"), c.done ? 1 : 0);
    }
    // Another mask starts over: a clean canvas, next hidden again.
    pickMask(3);
    EXPECT_FALSE(next()->isVisible());
    EXPECT_EQ(paintedPixels(s->masking().mask()), 0);
}

// The rinse counts moves with the shower's head inside the wash area: the 99th does
// nothing; the 100th sends the shower away, turns input off and peels the masks off.
TEST_P(MakeUpTest, TheHundredthRinseMovePeelsTheMasksOff) {
    open(1);
    toRinse();
    W* s = screen();
    MoveSprite* shower = s->rinsing().shower();
    ASSERT_NE(shower, nullptr);
    EXPECT_EQ(shower->getLocalZOrder(), 10);
    const Path inside = heldAt(shower, rinsePath(100));
    h().downScene(tipOf(shower));
    for (int i = 0; i < 99; ++i)
        h().moveScene(inside[i]);
    EXPECT_EQ(s->rinsing().moves(), 99);
    // A move that would take the head out of the wash area is refused and not counted.
    h().moveScene(heldAt(shower, {s->studio().washArea.origin + Vec2(-40, 0)})[0]);
    EXPECT_EQ(s->rinsing().moves(), 99);
    EXPECT_TRUE(inputOn());
    EXPECT_TRUE(shower->isEnable());
    EXPECT_EQ(s->studio().head->getPictureName(), "famale face/head1_0.png");
    EXPECT_NE(shower->getChildByTag(kWater), nullptr);

    h().moveScene(inside[99]);
    EXPECT_EQ(s->rinsing().moves(), 100);
    EXPECT_FALSE(inputOn());
    EXPECT_FALSE(shower->isEnable());
    EXPECT_EQ(shower->getOnClickListener(), nullptr);
    EXPECT_EQ(shower->getChildByTag(kWater), nullptr);
    h().upScene(inside[99]);
    h().wait(1.25);  // the masks peel once the new face is under them
    EXPECT_EQ(s->studio().head->getPictureName(), "famale face/head1_1.png");
    EXPECT_FALSE(next()->isVisible());
    EXPECT_FALSE(inputOn());
    h().wait(0.5);
    EXPECT_TRUE(inputOn());
    EXPECT_TRUE(next()->isVisible());
    EXPECT_NE(s->studio().maskGrid->getGrid(), nullptr);  // the page stays turned
}

TEST_P(MakeUpTest, TheFirstEyeMaskShowsNextAndLaterOnesOnlyChangeThePicture) {
    open(0);
    toEyeMasks();
    W* s = screen();
    EXPECT_FALSE(next()->isVisible());
    press(itemOf(s->eyeMasking().list(), 4));
    lace::Sprite* eyes = s->eyeMasking().eyeMask();
    ASSERT_NE(eyes, nullptr);
    EXPECT_EQ(eyes->getParent(), s->studio().maskGrid);
    EXPECT_TRUE(next()->isVisible());
    settle();
    const float x = VisibleRect::getRealPoint(413.5f - 15, 590).x;
    EXPECT_NEAR(eyes->getPositionX(), x, 1e-3);
    EXPECT_NEAR(eyes->getPositionY(), VisibleRect::getRealPoint(0, 590, false, true).y, 1e-3);
    lace::Texture2D* before = eyes->getTexture();
    press(itemOf(s->eyeMasking().list(), 6));
    EXPECT_EQ(s->eyeMasking().eyeMask(), eyes);
    EXPECT_NE(eyes->getTexture(), before);
    EXPECT_TRUE(next()->isVisible());
    settle();
    EXPECT_NEAR(eyes->getPositionX(), x, 1e-3);
}

TEST_P(MakeUpTest, ACategoryPickedAgainOnlyBringsBackThePanel) {
    open(0);
    toMakeup();
    W* s = screen();
    pickCategory(kBlusher);
    EXPECT_EQ(s->painting().category(), 0);
    EXPECT_EQ(itemOf(s->painting().bar(), 0)->getTexture(),
              lace::Sprite::create("blushes_h.png")->getTexture());
    const float out = VisibleRect::getRealPoint(80, 226, false, false, true).x;
    EXPECT_NEAR(s->painting().panel()->getPositionX(), out, 1e-3);
    MoveSprite* tool = s->painting().tool();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->getTag(), 20);
    EXPECT_EQ(tool->getLocalZOrder(), 60);
    EXPECT_EQ(tool->getPosition(), VisibleRect::getRealPoint(384, 400, false, true));
    pickColour(2);
    EXPECT_NEAR(s->painting().panel()->getPositionX(),
                VisibleRect::getRealPoint(-138, 226, false, false, true).x, 1e-3);
    paintCategory(kBlusher);
    const int painted = paintedPixels(s->painting().canvasOf(0));
    EXPECT_GT(painted, 1000);

    // Calling the panel while it is out (or putting it away while it is in) moves nothing.
    s->painting().hidePanel();
    EXPECT_EQ(s->painting().panel()->getNumberOfRunningActions(), 0u);
    pickCategory(kBlusher);
    EXPECT_NEAR(s->painting().panel()->getPositionX(), out, 1e-3);
    s->painting().showPanel();
    EXPECT_EQ(s->painting().panel()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(s->painting().tool(), tool);
    EXPECT_EQ(paintedPixels(s->painting().canvasOf(0)), painted);
    EXPECT_TRUE(s->painting().canvasOf(0)->isHasTarget(
        pictureName("famale face/blusher/blusher%d_%d.png", 0, 2)));
}

// Picking another category or colour wipes only the canvas being (re)picked: blusher,
// then lips; back to the blusher (colour 0 again); then a lip colour.
TEST_P(MakeUpTest, AColourOrCategoryChangeClearsOnlyItsOwnCanvas) {
    open(1);
    toMakeup();
    W* s = screen();
    pickCategory(kBlusher);
    pickColour(1);
    paintCategory(kBlusher);
    pickCategory(kLipstick);
    EXPECT_EQ(itemOf(s->painting().bar(), 0)->getTexture(),
              lace::Sprite::create("blushes.png")->getTexture());
    pickColour(2);
    EXPECT_EQ(s->painting().tool()->getTexture(),
              lace::Sprite::create("famale face/lips/uselip_2.png")->getTexture());
    paintCategory(kLipstick);
    ScribbleNode* blusher = s->painting().canvasOf(0);
    ScribbleNode* lips = s->painting().canvasOf(3);
    const int blushed = paintedPixels(blusher), lipped = paintedPixels(lips);
    ASSERT_GT(blushed, 1000);
    ASSERT_GT(lipped, 500);
    // Canvases sit over their features, inside the face layer.
    const Vec2 lipsAt = s->studio().face->convertToWorldSpace(lips->getPosition());
    EXPECT_NEAR(lipsAt.x, VisibleRect::getRealPoint(405, 450, false, true).x, 1e-3);
    EXPECT_NEAR(lipsAt.y, VisibleRect::getRealPoint(405, 450, false, true).y, 1e-3);

    pickCategory(kBlusher);
    EXPECT_EQ(paintedPixels(blusher), 0);
    EXPECT_EQ(paintedPixels(lips), lipped);
    paintCategory(kBlusher);
    pickCategory(kLipstick);
    EXPECT_EQ(paintedPixels(lips), 0);
    paintCategory(kLipstick);
    ASSERT_GT(paintedPixels(lips), 500);
    pickColour(3);
    EXPECT_EQ(paintedPixels(lips), 0);
    EXPECT_GT(paintedPixels(blusher), 1000);
    EXPECT_EQ(s->painting().canvasOf(1), nullptr);  // never picked
}

TEST_P(MakeUpTest, TheMakeupCanvasesSitInTheirOrderOverTheHead) {
    open(0);
    toMakeup();
    W* s = screen();
    for (int c : {kMascara, kEyeShadow, kEyeliner, kBlusher, kLipstick})
        pickCategory(c);
    struct Row {
        int tag;
        Size size;
        Vec2 centre;
        int z;
    };
    const Row rows[] = {
        {20, {347, 235}, GameData::getBlusherPosition(), 0},
        {21, {267, 90}, GameData::getEyeDecorationPosition(), 1},
        {22, {267, 90}, GameData::getEyeDecorationPosition(), 0},
        {23, {142, 56}, GameData::getLipsPosition(), 0},
        {24, {267, 90}, GameData::getEyeDecorationPosition(), 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tag);
        ScribbleNode* canvas = s->painting().canvasOf(r.tag - kMakeupToolFirst);
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->getParent(), s->studio().face);
        EXPECT_EQ(canvas->getLocalZOrder(), r.z);
        EXPECT_EQ(canvas->getCanvas()->getSprite()->getContentSize(), r.size);
        const Vec2 at = s->studio().face->convertToWorldSpace(canvas->getPosition());
        const Vec2 expected = VisibleRect::getRealPoint(r.centre.x, r.centre.y, false, true);
        EXPECT_NEAR(at.x, expected.x, 1e-3);
        EXPECT_NEAR(at.y, expected.y, 1e-3);
    }
    // Over the head, equal z-orders in the order made (the eye shadow before the blusher).
    std::vector<lace::Node*> order;
    for (lace::Node* c : s->studio().face->getChildren())
        order.push_back(c);
    EXPECT_EQ(order, (std::vector<lace::Node*>{s->studio().head, s->painting().canvasOf(2),
                                               s->painting().canvasOf(0), s->painting().canvasOf(3),
                                               s->painting().canvasOf(1), s->painting().canvasOf(4)}));
}

// Lip colours are recoloured from the first base up to colour 7 and from the second from
// colour 8, once per colour; a colour the table does not have keeps its base's colours.
TEST_P(MakeUpTest, LipColoursComeFromTheirBaseOncePerColour) {
    gametest::ScratchDir fixture;
    std::filesystem::create_directories(fixture / "famale face/lips");
    gametest::writeSolid(fixture / "famale face/lips/lip0_0.png", 142, 56,
                         lace::Color4B(200, 40, 40, 255));
    gametest::writeSolid(fixture / "famale face/lips/lip0_1.png", 142, 56,
                         lace::Color4B(40, 40, 200, 255));
    std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    for (int k = 0; k < 13; ++k)
        if (k != 9)
            plist += "<key>lip" + std::to_string(k) +
                     "</key><array><integer>120</integer><integer>0</integer>"
                     "<integer>0</integer></array>";
    plist += "</dict></plist>\n";
    gametest::writeText(fixture / "lipsHSV.plist", plist);
    searchFirst(fixture.path());
    open(0);
    toMakeup();
    W* s = screen();
    pickCategory(kLipstick);
    EXPECT_EQ(s->painting().lipRecolours(), 1);  // colour 0 at the pick
    // The middle of the lips canvas as painted, straight.
    auto lipColour = [&]() {
        paintCategory(kLipstick);
        lace::Image* image = s->painting().canvasOf(3)->getCanvas()->newImage();
        const unsigned char* p =
            image->getData() + ((image->getHeight() / 2) * image->getWidth() + 71) * 4;
        lace::Color4B c(p[0], p[1], p[2], p[3]);
        image->release();
        return c;
    };
    struct Case {
        int colour;
        lace::Color4B shows;  // red and blue bases turned by 120 degrees; 9 is not turned
        int recolours;
    };
    const Case cases[] = {
        {7, {40, 200, 40, 255}, 2},
        {8, {200, 40, 40, 255}, 3},
        {7, {40, 200, 40, 255}, 3},  // again: made once
        {9, {40, 40, 200, 255}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        pickColour(c.colour);
        EXPECT_TRUE(s->painting().canvasOf(3)->isHasTarget(
            pictureName("famale face/lips/lip%d_%d.png", 0, c.colour)));
        EXPECT_EQ(s->painting().lipRecolours(), c.recolours);
        const lace::Color4B got = lipColour();
        EXPECT_NEAR(got.r, c.shows.r, 2);
        EXPECT_NEAR(got.g, c.shows.g, 2);
        EXPECT_NEAR(got.b, c.shows.b, 2);
        EXPECT_EQ(got.a, 255);
    }
    EXPECT_TRUE(log.has("no colour lip9 in lipsHSV.plist"));
}

// The face kept at the end is the face layer drawn at the origin into 516 x 642 and scaled
// to 118 x 147, whatever the frame; the layer is back in place when the press is over.
TEST_P(MakeUpTest, LeavingTheMakeupAtOnceKeepsTheCleanFace) {
    open(0);
    toMakeup();
    lace::RefPtr<W> s(screen());
    const Vec2 placed = s->studio().face->getPosition();
    pressNext();
    EXPECT_EQ(s->studio().face->getPosition(), placed);
    ASSERT_NE(dynamic_cast<MapLayer*>(host->getCurrentStep()), nullptr);
    const std::string file =
        lace::FileUtils::getInstance()->getWritablePath() + "womanFaceCache.png";
    lace::RefPtr<lace::Image> kept(new lace::Image());
    kept->release();
    ASSERT_TRUE(kept->initWithImageFile(file));
    EXPECT_EQ(kept->getWidth(), 118);
    EXPECT_EQ(kept->getHeight(), 147);
    // The clean head alone, drawn the same way.
    lace::Sprite* head = lace::Sprite::create("famale face/head0_1.png");
    head->setPosition(258, 321);
    ASSERT_TRUE(FigurePicture::writeFace(FigurePicture::render(head, 516, 642), "expected_face.png"));
    lace::RefPtr<lace::Image> expected(new lace::Image());
    expected->release();
    ASSERT_TRUE(expected->initWithImageFile(lace::FileUtils::getInstance()->getWritablePath() +
                                            "expected_face.png"));
    EXPECT_TRUE(lace::test::imagesMatch(kept.get(), expected.get(),
                                        lace::test::Tolerance::filtered(), "clean_face"));
}

TEST_P(MakeUpTest, PaintedLipsAreInTheKeptFace) {
    open(0);
    toMakeup();
    pickCategory(kLipstick);
    pickColour(1);
    paintCategory(kLipstick);
    pressNext();
    lace::RefPtr<lace::Image> kept(new lace::Image());
    kept->release();
    ASSERT_TRUE(kept->initWithImageFile(lace::FileUtils::getInstance()->getWritablePath() +
                                        "womanFaceCache.png"));
    lace::Sprite* head = lace::Sprite::create("famale face/head0_1.png");
    head->setPosition(258, 321);
    ASSERT_TRUE(FigurePicture::writeFace(FigurePicture::render(head, 516, 642), "expected_face.png"));
    lace::RefPtr<lace::Image> clean(new lace::Image());
    clean->release();
    ASSERT_TRUE(clean->initWithImageFile(lace::FileUtils::getInstance()->getWritablePath() +
                                         "expected_face.png"));
    // The lips in the 118 x 147 picture: (397, 460) on the canvas is (271, 185) in the face
    // layer, rows from the top.
    auto differs = [&](int x, int y) {
        const unsigned char* a = kept->getData() + (y * 118 + x) * 4;
        const unsigned char* b = clean->getData() + (y * 118 + x) * 4;
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30;
    };
    int changed = 0, elsewhere = 0;
    for (int y = 0; y < 147; ++y)
        for (int x = 0; x < 118; ++x) {
            const bool nearLips = std::abs(x - 62) < 18 && std::abs(y - 105) < 9;
            (nearLips ? changed : elsewhere) += differs(x, y);
        }
    EXPECT_GT(changed, 40);
    EXPECT_EQ(elsewhere, 0);
}

// Missing or broken pieces: the foam particles, the mask picture. Each leaves a log line
// and the piece out, and every stage can still be finished.
TEST_P(MakeUpTest, BrokenPiecesAreLeftOutAndTheStagesStillEnd) {
    gametest::ScratchDir fixture;
    std::filesystem::create_directories(fixture / "mask");
    gametest::writeText(fixture / "bigBuble2.plist", "<plist><dict><key>");
    gametest::writeText(fixture / "mask/mask02.png", "not a picture");
    searchFirst(fixture.path());
    open(0);
    W* s = screen();
    EXPECT_EQ(s->cleaning().foam(), nullptr);
    clean();
    pressNext();
    settle();
    pickMask(2);
    EXPECT_EQ(s->masking().mask()->getTargetPixelCount(), 0);
    h().tapScene(tipOf(s->masking().brush()));
    h().step();
    EXPECT_TRUE(next()->isVisible());
    EXPECT_TRUE(log.has("the mask has no picture"));
    pressNext();
    settle();
    EXPECT_EQ(s->stage(), 2);
}

// Each press of next slides the tools away and the stage's list into the middle of the
// bottom edge: the cleaner's holder shows how far the tools went, the list where it came.
TEST_P(MakeUpTest, EachStageSlidesItsListIntoTheMiddleOfTheBottomEdge) {
    open(0);
    clean();
    struct Stage {
        const char* what;
        std::function<void()> reach;
        float toolsMoved;         // canvas points, to the left
        const char* firstItem;    // the list's first item
        float listX;              // where the list's centre comes to rest
    };
    const Stage stages[] = {
        {"masks", [&] { pressNext(); settle(); }, 1018, "mask/icon_mask0.png", 384},
        {"eye masks",
         [&] {
             pickMask();
             paintMask();
             pressNext();
             settle();
         },
         1018 + 788, "mask/icon_eyemask0.png", 382},
        {"makeup bar",
         [&] {
             eyeMaskToRinse();
             rinseToMakeup();
         },
         1018 + 788 + 768, "blushes.png", 382},
    };
    for (const Stage& st : stages) {
        SCOPED_TRACE(st.what);
        st.reach();
        gametest::SceneDump d(h());
        for (const char* tool : {"cleaner_h.png", "cleaner.png"}) {
            const gametest::Json* n = d.picture(tool);
            ASSERT_NE(n, nullptr) << tool;
            EXPECT_EQ(gametest::SceneDump::at(*n), bottom(384 - st.toolsMoved, 168)) << tool;
        }
        const gametest::Json* item = d.picture(st.firstItem);
        ASSERT_NE(item, nullptr);
        const gametest::Json* list = d.parentOf(d.parentOf(item));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(gametest::SceneDump::at(*list), bottom(st.listX, 178));
    }
}

// The face counts as clean at a release of the shower with no bubble left and less than
// 0.55 of the dirt: foam over more and more of a face that is dirt all over.
TEST_P(MakeUpTest, TheFaceIsCleanWithLittleMoreThanHalfTheDirtWashedOff) {
    struct Case {
        const char* what;
        float depth;  // of the band foamed from the face's top; 0: one line along the top
        bool clean;   // about 0.74, 0.58 and 0.53 of the dirt are left
    };
    const Case cases[] = {
        {"a line along the top", 0, false},
        {"a band of 70", 70, false},
        {"a band of 100", 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gametest::ScratchDir fixture;
        std::filesystem::create_directories(fixture / "famale face");
        gametest::writeSolid(fixture / "famale face/dirty0.png", 308, 383);
        searchFirst(fixture.path());
        open(0);
        dropHeadband();
        EXPECT_FALSE(nextShown(gametest::SceneDump(h())));
        // The dirt lies over the face, centred on (397, 540).
        const Rect face(bottom(397, 540) - Vec2(154, 191.5f), Size(308, 383));
        const Path foam =
            c.depth == 0
                ? autoplay::line(Vec2(face.getMinX(), face.getMaxY()),
                                 Vec2(face.getMaxX(), face.getMaxY()), 12)
                : autoplay::sweep(Rect(face.getMinX(), face.getMaxY() - c.depth,
                                       face.size.width, c.depth),
                                  3, 12);
        stroke(screen()->cleaning().cleaner(), foam);
        h().wait(0.3);
        sounds.clear();
        showerBubbles();
        gametest::SceneDump d(h());
        EXPECT_TRUE(d.all([](const gametest::Json& n) {
                         return n["picture"].text.rfind("Bubble_", 0) == 0;
                     }).empty());
        EXPECT_EQ(nextShown(d), c.clean);
        EXPECT_EQ(countSounds("effect.play star effect.mp3"), c.clean ? 1 : 0);
        TearDown();
        SetUp();
    }
}

// The makeup bar's five categories: the icon the picked one shows (the eye shadow's two
// pictures are the other way round), the colours offered, the tool and its loop sound.
TEST_P(MakeUpTest, EachMakeupCategoryOffersItsColoursToolAndSound) {
    open(0);
    toMakeup();
    const std::vector<std::string> resting = {"blushes.png", "eyeliner.png", "eyeshadow_h.png",
                                              "lips.png", "masecura.png"};
    struct Row {
        int category;
        const char* picked;
        const char* icons;  // the colour list's icons are <icons>0.png ...
        int colours;
        const char* tool;
        const char* sound;
    };
    const Row rows[] = {
        {kBlusher, "blushes_h.png", "famale face/icon_blusher/icon_blusher", 5,
         "blushes_use.png", "blusher_use.mp3"},
        {kEyeliner, "eyeliner_h.png", "famale face/icon_eyeline/icon_eyeline", 6,
         "eyeliner_use.png", "eyeliner_use.mp3"},
        {kEyeShadow, "eyeshadow.png", "famale face/icon_eyeshodow/icon_eyeshadow", 8,
         "eyeshadow_use.png", "eyeliner_use.mp3"},
        {kLipstick, "lips_h.png", "famale face/icon_lips/icon_lips", 13,
         "famale face/lips/uselip_0.png", "lipstick_use.mp3"},
        {kMascara, "masecura_h.png", "famale face/icon_eyelash/icon_eyelash", 7,
         "masecura_use.png", "eyeliner_use.mp3"},
    };
    {
        gametest::SceneDump d(h());
        const gametest::Json* first = d.picture("blushes.png");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(gametest::SceneDump::pictures(*d.parentOf(first)), resting);
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(r.picked);
        pickCategory(r.category);
        gametest::SceneDump d(h());
        std::vector<std::string> bar = resting;
        bar[r.category] = r.picked;
        const gametest::Json* icon = d.picture(r.picked);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(gametest::SceneDump::pictures(*d.parentOf(icon)), bar);
        // The colour panel's list, its items by tag.
        const gametest::Json* panel = d.picture("frame.png");
        ASSERT_NE(panel, nullptr);
        std::vector<std::string> offered, expected;
        for (const std::string& p : gametest::SceneDump::pictures(*panel))
            if (p != "frame.png" && p != "category.png") offered.push_back(p);
        for (int k = r.colours - 1; k >= 0; --k)
            expected.push_back(r.icons + std::to_string(k) + ".png");
        EXPECT_EQ(offered, expected);
        const auto tools = d.all([](const gametest::Json& n) { return n["z"].number == 60; });
        ASSERT_EQ(tools.size(), 1u);
        EXPECT_EQ((*tools[0])["picture"].text, r.tool);
        EXPECT_EQ((*tools[0])["tag"].number, 20 + r.category);
        sounds.clear();
        paintCategory(r.category);
        EXPECT_EQ(countSounds(std::string("effect.play ") + r.sound + " loop"), 1);
        EXPECT_EQ(countSounds("effect.stopAll"), 1);
    }
}

// What the autoplay aims at, stage by stage: each tool with its canvas and where it goes, and
// each list, named while it is in play and not before or after.
TEST_P(MakeUpTest, TheTargetsNameEachStagesToolsAndListsWhileTheyAreInPlay) {
    open(0);
    W* s = screen();
    const MakeupTargets& t = *s;
    EXPECT_EQ(t.nextButton(), next());
    EXPECT_EQ(t.tool(kHeadband), s->cleaning().headband());
    EXPECT_EQ(t.area(kHeadband), s->studio().hair->getBoundingBox());
    EXPECT_EQ(t.tool(kCleaner), s->cleaning().cleaner());
    EXPECT_EQ(t.canvas(kCleaner), s->cleaning().dirt());
    EXPECT_NEAR(t.covered(kCleaner), 1.0f, 1e-6);
    EXPECT_EQ(t.tool(kShower), s->cleaning().shower());
    EXPECT_EQ(t.area(kShower), s->cleaning().bubbleArea());
    EXPECT_EQ(t.canvas(kShower), nullptr);
    for (int tag : {int(kMaskBrush), int(kRinseShower), kMakeupToolFirst, 9999})
        EXPECT_EQ(t.tool(tag), nullptr) << tag;
    for (int tag : {kMaskList, kEyeMaskList, kCategoryList, kColourList})
        EXPECT_EQ(t.list(tag), nullptr) << tag;
    EXPECT_EQ(t.category(), -1);

    clean();
    EXPECT_EQ(t.tool(kHeadband), nullptr);
    EXPECT_EQ(t.canvas(kCleaner), nullptr);
    pressNext();
    settle();
    ASSERT_NE(s->getCurrentList(), nullptr);
    EXPECT_EQ(t.list(kMaskList), s->getCurrentList());
    EXPECT_EQ(t.list(kEyeMaskList), nullptr);
    pickMask();
    EXPECT_EQ(t.tool(kMaskBrush), s->masking().brush());
    EXPECT_EQ(t.canvas(kMaskBrush), s->masking().mask());
    EXPECT_EQ(t.covered(kMaskBrush), 0);
    paintMask();
    EXPECT_GT(t.covered(kMaskBrush), BrideMakeupLayout::Mask::kMaskAbove);

    pressNext();
    settle();
    EXPECT_EQ(t.list(kEyeMaskList), s->eyeMasking().list());
    EXPECT_EQ(t.list(kMaskList), nullptr);
    press(itemOf(t.list(kEyeMaskList), 1));
    settle();
    pressNext();
    settle();
    EXPECT_EQ(t.stage(), 3);
    ASSERT_NE(t.tool(kRinseShower), nullptr);
    EXPECT_EQ(t.tool(kRinseShower), s->rinsing().shower());
    EXPECT_EQ(t.area(kRinseShower), s->studio().washArea);

    stroke(t.tool(kRinseShower), rinsePath(110));
    h().wait(1.9);
    settle();
    pressNext();
    settle();
    EXPECT_EQ(t.list(kCategoryList), s->painting().bar());
    EXPECT_EQ(t.list(kColourList), nullptr);
    pickCategory(kLipstick);
    EXPECT_EQ(t.category(), kLipstick);
    EXPECT_EQ(t.list(kColourList), s->painting().colours());
    EXPECT_EQ(t.tool(kMakeupToolFirst + kLipstick), s->painting().tool());
    EXPECT_EQ(t.canvas(kMakeupToolFirst + kLipstick), s->painting().canvasOf(kLipstick));
    // Only the category picked has its tool; the others' canvases come at their first pick.
    EXPECT_EQ(t.tool(kMakeupToolFirst + kBlusher), nullptr);
    EXPECT_EQ(t.canvas(kMakeupToolFirst + kBlusher), nullptr);
}

// Where a makeup tool rests after a stroke, read from the scene: the mascara wand goes back to
// its place beside the face, where it would not hide the lashes; every other tool stays where
// the finger left it.
TEST_P(MakeUpTest, TheMascaraWandGoesBackToItsPlaceWhenItsStrokeEnds) {
    open(0);
    toMakeup();
    const Vec2 place = VisibleRect::getRealPoint(384, 400, false, true, false, false);
    const struct {
        int category;
        bool home;
    } rows[] = {{kBlusher, false}, {kEyeShadow, false}, {kLipstick, false}, {kMascara, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.category);
        pickCategory(r.category);
        MoveSprite* tool = screen()->tool(kMakeupToolFirst + r.category);
        ASSERT_NE(tool, nullptr);
        // a stroke over the eyes that ends on the face
        const Vec2 eyes = screen()->convertToWorldSpace(
            VisibleRect::getRealPoint(394.5f, 596, false, true, false, false));
        stroke(tool, autoplay::line(eyes - Vec2(100, 0), eyes + Vec2(100, 0), 12));
        const Vec2 left = tool->getPosition();
        h().wait(0.5);
        gametest::SceneDump d(h());
        const int tag = kMakeupToolFirst + r.category;
        const auto tools = d.all([tag](const gametest::Json& n) { return n["tag"].number == tag; });
        ASSERT_EQ(tools.size(), 1u);
        const Vec2 rests(static_cast<float>((*tools[0])["x"].number),
                         static_cast<float>((*tools[0])["y"].number));
        const Vec2 expected = r.home ? place : left;
        EXPECT_NEAR(rests.x, expected.x, 0.01);
        EXPECT_NEAR(rests.y, expected.y, 0.01);
        EXPECT_GT(left.distance(place), 100) << "the stroke must leave the tool away from its place";
    }
}

// A mouse or a pen holds a makeup tool by its tip: its stroke paints under the pointer exactly
// what a finger's stroke paints under the tip, the finger held off by the tool's reach.
TEST_P(MakeUpTest, AMouseOrAPenPaintsUnderThePointerWhatAFingerPaintsUnderTheTip) {
    auto [blusher, cheeks] = toCategory(kBlusher);
    ASSERT_NE(blusher, nullptr);
    const Vec2 home = blusher->getPosition();
    const Path tips = sweepOver(cheeks, 5, 12);
    auto paint = [&](lace::TouchSource source) {
        screen()->painting().pickColour(0);
        blusher->setPosition(home);
        h().step();
        const bool finger = source == lace::TouchSource::FINGER;
        // Each goes down where the tip is for it: a finger on the anchor, a pointer on the tip.
        const Vec2 down =
            finger ? blusher->getParent()->convertToWorldSpace(home) : tipOf(blusher);
        const Path path = finger ? heldAt(blusher, tips) : tips;
        h().runner().touch(lace::TouchPhase::BEGAN, 0, down, source);
        h().step();
        for (const Vec2& p : path) {
            h().runner().touch(lace::TouchPhase::MOVED, 0, p, source);
            h().step();
        }
        EXPECT_NEAR(tipOf(blusher).x, tips.back().x, 0.01);
        EXPECT_NEAR(tipOf(blusher).y, tips.back().y, 0.01);
        h().runner().touch(lace::TouchPhase::ENDED, 0, path.back(), source);
        h().step();
        return lace::adopt(cheeks->getCanvas()->newImage());
    };
    auto byFinger = paint(lace::TouchSource::FINGER);
    EXPECT_GT(paintedPixels(cheeks), 1000);
    for (lace::TouchSource pointer : {lace::TouchSource::MOUSE, lace::TouchSource::PEN}) {
        auto byPointer = paint(pointer);
        EXPECT_TRUE(lace::test::imagesMatch(byPointer.get(), byFinger.get(),
                                            lace::test::Tolerance::exact(), "blusher_by_pointer"));
    }
}

// A touch the system takes away (the window going to the background, a call) while the mask
// brush or a makeup tool is held: the tool glides back to where it came to rest, not to the
// scene's origin, off the screen.
TEST_P(MakeUpTest, ACancelledTouchSendsAFreeToolBackToItsPlace) {
    struct Case {
        const char* what;
        std::function<MoveSprite*()> reach;
    } cases[] = {
        {"the mask brush",
         [&] {
             toMasks();
             pickMask();
             return screen()->tool(kMaskBrush);
         }},
        {"the blusher",
         [&] {
             toMakeup();
             pickCategory(kBlusher);
             return screen()->tool(kMakeupToolFirst + kBlusher);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(0);
        MoveSprite* tool = c.reach();
        ASSERT_NE(tool, nullptr);
        const Vec2 rest = tool->getPosition();
        EXPECT_EQ(rest, bottom(384, 400));
        auto grip = Autoplay::pressPoint(tool);
        ASSERT_TRUE(grip.has_value());
        h().downScene(*grip);
        h().moveScene(*grip + Vec2(-60, 80));
        h().runner().touchCancel(0, *grip + Vec2(-60, 80));
        h().wait(0.3);
        EXPECT_EQ(tool->getPosition(), rest);
        EXPECT_TRUE(tool->isTouchable());
    }
}

// A category picked by a second finger while the first paints with the current tool: the tool
// stays under the first finger and paints on until it lifts, which ends its loop; then it goes,
// and the new tool's stroke starts its own loop.
TEST_P(MakeUpTest, ACategoryPickedWhileATouchHoldsTheToolLeavesThatToolToItsFinger) {
    auto [blusher, cheeks] = toCategory(kBlusher);
    ASSERT_NE(blusher, nullptr);
    const Path fingers = heldAt(blusher, sweepOver(cheeks, 4, 10));
    const size_t half = fingers.size() / 2;
    auto grip = Autoplay::pressPoint(blusher);
    auto lips = Autoplay::pressPoint(itemOf(screen()->list(kCategoryList), kLipstick));
    ASSERT_TRUE(grip && lips);

    gametest::SoundTrace trace(h().getDataDir() + "/trace.jsonl");
    std::string script = "down " + pixels(*grip) + "\n";
    for (size_t i = 0; i < half; ++i)
        script += "move " + pixels(fingers[i]) + "\n";
    script += "down 1 " + pixels(*lips) + "\nup 1 " + pixels(*lips) + "\nwait 0.5\n";
    play(script);
    const int before = paintedPixels(cheeks);
    script.clear();
    for (size_t i = half; i < fingers.size(); ++i)
        script += "move " + pixels(fingers[i]) + "\n";
    play(script);
    {
        gametest::SceneDump d(h());
        const gametest::Json* held = d.picture("blushes_use.png");
        ASSERT_NE(held, nullptr) << "the blusher went from under its finger";
        EXPECT_EQ((*d.parentOf(held))["class"].text, "WomanMakeUpLayer");
        const gametest::Json* lipstick = d.picture("famale face/lips/uselip_0.png");
        ASSERT_NE(lipstick, nullptr);
        EXPECT_EQ((*lipstick)["tag"].number, kMakeupToolFirst + kLipstick);
    }
    EXPECT_GT(paintedPixels(cheeks), before) << "the held blusher paints on";
    EXPECT_EQ(trace.loops(), std::vector<std::string>{"loop blusher_use.mp3 #a"});

    play("up " + pixels(fingers.back()) + "\nwait 0.3\n");
    EXPECT_EQ(trace.loops(), (std::vector<std::string>{"loop blusher_use.mp3 #a", "stop all"}));
    {
        gametest::SceneDump d(h());
        EXPECT_EQ(d.picture("blushes_use.png"), nullptr) << "lifted, the old tool goes";
        const auto tools = d.all([](const gametest::Json& n) { return n["z"].number == 60; });
        ASSERT_EQ(tools.size(), 1u);
        EXPECT_EQ((*tools[0])["tag"].number, kMakeupToolFirst + kLipstick);
    }
    EXPECT_EQ(screen()->tool(kMakeupToolFirst + kLipstick), screen()->painting().tool());
    paintCategory(kLipstick);
    EXPECT_EQ(trace.loops(), (std::vector<std::string>{"loop blusher_use.mp3 #a", "stop all",
                                                       "loop lipstick_use.mp3 #b", "stop all"}));
    EXPECT_GT(paintedPixels(screen()->canvas(kMakeupToolFirst + kLipstick)), 0);
}

// Next pressed by a second finger while the first holds the mask brush: the brush leaves with
// the stage, past the right edge, whenever the first finger lifts (while input is off, when its
// lift comes back as a cancel, or after), its loop ends at the press, and the lift neither
// glides it anywhere nor counts as a mask stroke in the eye mask stage.
TEST_P(MakeUpTest, NextPressedWhileTheMaskBrushIsHeldTakesTheBrushAwayWithItsStage) {
    struct Case {
        const char* what;
        bool liftWhileOff;
    } cases[] = {{"lifted while input is off", true}, {"lifted once input is back", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(0);
        toMasks();
        pickMask();
        paintMask();
        ASSERT_TRUE(next()->isVisible());
        MoveSprite* brush = screen()->tool(kMaskBrush);
        auto grip = Autoplay::pressPoint(brush);
        auto press = Autoplay::pressPoint(next());
        ASSERT_TRUE(grip && press);
        const Vec2 over = *grip + Vec2(-40, 60);

        gametest::SoundTrace trace(h().getDataDir() + "/trace.jsonl");
        play("down " + pixels(*grip) + "\nmove " + pixels(*grip + Vec2(-20, 30)) + "\nmove " +
             pixels(over) + "\n");
        const float heldY = brush->getPositionY();
        EXPECT_EQ(trace.loops(), std::vector<std::string>{"loop blusher_use.mp3 #a"});
        play("down 1 " + pixels(*press) + "\nup 1 " + pixels(*press) + "\n");
        EXPECT_EQ(screen()->stage(), 2);
        EXPECT_EQ(trace.loops(),
                  (std::vector<std::string>{"loop blusher_use.mp3 #a", "stop all"}));
        if (c.liftWhileOff) {
            play("wait 0.2\nup " + pixels(over) + "\n");
            settle();
        } else {
            settle();
            play("move " + pixels(over + Vec2(-100, 0)) + "\nup " + pixels(over + Vec2(-100, 0)) +
                 "\n");
        }
        h().wait(1);
        gametest::SceneDump d(h());
        const auto brushes = d.all([](const gametest::Json& n) {
            return n["class"].text == "MoveSprite" && n["tag"].number == static_cast<int>(kMaskBrush);
        });
        ASSERT_EQ(brushes.size(), 1u);
        const Vec2 at = gametest::SceneDump::at(*brushes[0]);
        EXPECT_GT(at.x, gametest::SceneDump::visibleArea().getMaxX()) << "past the right edge";
        EXPECT_FLOAT_EQ(at.y, heldY);
        EXPECT_FALSE(nextShown(d)) << "no eye mask picked yet";
        EXPECT_EQ(trace.loops(),
                  (std::vector<std::string>{"loop blusher_use.mp3 #a", "stop all"}));
    }
}

GAMETEST_ON_PHONE_AND_TABLET(MakeUpTest);

}  // namespace
