// The groom's shaving screen through real drags on two frame shapes: the layout, the tools
// in their turn, the thresholds at their values, the scissors' sound and snipping by the face
// area, the shaver outside it, the next button the base raises and hands back, pictures that
// cannot be read, and a whole shave with the pack's pictures and a screenshot of every stage.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "Autoplay.h"
#include "MapLayer.h"
#include "GameControl.h"
#include "InitBgImage.h"
#include "ManMakeUpLayer.h"
#include "dress_fixtures.h"
#include "framework/GameScene.h"
#include "framework/VisibleRect.h"
#include "framework/WeddingStepHost.h"
#include "framework/SoundPlayer.h"
#include "items/CoverageSprite.h"
#include "scene_dump.h"
#include "widgets/MoveSprite.h"

using lace::Vec2;

namespace {

constexpr int kGroom = 2;  // his pictures are number 3

// A 339 x 306 picture holding opaque 4 x 4 blocks centred on the given canvas points (origin
// bottom left), transparent elsewhere: the counted pixels are 16 a block.
void writeBlocks(const std::string& path, const std::vector<Vec2>& centres) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    gametest::writePicture(path, 339, 306, [&](int x, int row) {
        const int y = 305 - row;
        for (const Vec2& c : centres)
            if (x >= c.x - 2 && x < c.x + 2 && y >= c.y - 2 && y < c.y + 2)
                return lace::Color4B(120, 80, 40, 255);
        return lace::Color4B(0, 0, 0, 0);
    });
}

std::vector<Vec2> blockRow(float y, float x0, float dx, int n) {
    std::vector<Vec2> v;
    for (int i = 0; i < n; ++i)
        v.emplace_back(x0 + dx * i, y);
    return v;
}

class GroomingTest : public gametest::AssetFixture,
                     public ::testing::WithParamInterface<lace::Size> {
protected:
    void SetUp() override {
        useFrame(GetParam());
        writePictures();
        AssetFixture::SetUp();
        if (!SoundPlayer::getInstance().getBgMusic()) SoundPlayer::getInstance().setMusic();
    }
    // Pictures that stand in for the pack's (in a folder searched first).
    virtual void writePictures() {}

    // The map of a game whose groom is made, then the makeup house.
    void openGrooming(int human = kGroom) {
        GameData::setHuman(human);
        GameData::saveHumanPicture();
        GameData::setGameStep(GameStep::CardDone);
        GameScene* scene = GameScene::create();
        host = WeddingStepHost::create();
        scene->setOper(host);
        GameControl::getInstance().changeScene(scene);
        h().step(2);
        ASSERT_NE(map(), nullptr);
        nextY = host->getNextBtn()->getPositionY();
        press(map()->getHouse(MapLayer::kMakeup));
        ASSERT_NE(screen(), nullptr);
        h().step();
    }
    ManMakeUpLayer* screen() const { return dynamic_cast<ManMakeUpLayer*>(host->getCurrentStep()); }
    MapLayer* map() const { return dynamic_cast<MapLayer*>(host->getCurrentStep()); }
    MoveSprite* tool(int tag) const { return screen()->getTool(tag); }
    CoverageSprite* beard(int level) const { return screen()->getBeard(level); }
    void press(Button* b) {
        ASSERT_NE(b, nullptr);
        auto p = Autoplay::pressPoint(b);
        ASSERT_TRUE(p.has_value()) << b->getPictureName();
        h().tapScene(*p);
    }
    // A point of the face area (its bottom left corner is 0, 0) in the scene.
    Vec2 face(float x, float y) const { return screen()->getFaceArea().origin + Vec2(x, y); }
    std::vector<Vec2> faceRow(float y, float x0, float x1, float step = 8) const {
        std::vector<Vec2> v;
        for (float x = x0; step > 0 ? x <= x1 : x >= x1; x += step)
            v.push_back(face(x, y));
        return v;
    }
    // Where the finger holds a tool for its tip to be at `tip`.
    static Vec2 finger(MoveSprite* t, const Vec2& tip) {
        const lace::Size& s = t->getContentSize();
        return tip - Vec2((t->getTargetAnPoint().x - t->getAnchorPoint().x) * s.width,
                          (t->getTargetAnPoint().y - t->getAnchorPoint().y) * s.height);
    }
    // Down on the tool, its tip along `tips` (a frame each), up there; then the glide home.
    void drag(MoveSprite* t, const std::vector<Vec2>& tips, bool lift = true) {
        ASSERT_NE(t, nullptr);
        auto p = Autoplay::pressPoint(t);
        ASSERT_TRUE(p.has_value()) << t->getPictureName();
        h().downScene(*p);
        moveTip(t, tips);
        if (lift) release(t, tips.back());
    }
    void moveTip(MoveSprite* t, const std::vector<Vec2>& tips) {
        for (const Vec2& tip : tips)
            h().moveScene(finger(t, tip));
    }
    void release(MoveSprite* t, const Vec2& tip) {
        h().upScene(finger(t, tip));
        h().wait(0.3);
    }
    bool furShown(int tag) const { return tool(tag)->getChildByTag(1)->isVisible(); }
    bool snipping() const { return tool(ManMakeUpLayer::kScissors)->getActionByTag(10) != nullptr; }
    int stars() const {
        int n = 0;
        for (lace::Node* c : screen()->getChildren())
            n += dynamic_cast<lace::ParticleSystem*>(c) && c->getLocalZOrder() == 10;
        return n;
    }
    // Pixels that differ clearly between two screenshots.
    static int changedPixels(lace::Image* a, lace::Image* b) {
        int n = 0;
        const unsigned char* p = a->getData();
        const unsigned char* q = b->getData();
        for (size_t i = 0; i + 3 < a->getDataLen() && i + 3 < b->getDataLen(); i += 4)
            n += std::abs(p[i] - q[i]) + std::abs(p[i + 1] - q[i + 1]) +
                     std::abs(p[i + 2] - q[i + 2]) >
                 30;
        return n;
    }
    std::string shotName(const char* what) const {
        return lace::test::testOutputDir() + "/grooming_" +
               std::to_string(static_cast<int>(GetParam().width)) + "x" +
               std::to_string(static_cast<int>(GetParam().height)) + "_" + what + ".png";
    }

    WeddingStepHost* host = nullptr;
    float nextY = 0;
};

// Tiny beards and foam: a stroke over a block clears or paints it whole, so the coverage
// after a stroke is known exactly. Level 2 has four blocks in a row low in the face and one
// high up (the row leaves exactly 0.2); level 1 one in the middle and one at the left edge;
// level 0 one in the middle; the foam seventeen in a row and three high up (the row paints
// exactly 0.85).
class GroomingStagesTest : public GroomingTest {
protected:
    void writePictures() override {
        const std::string dir = _dir / "stages";
        for (int n : {3, 4}) {
            const std::string f = dir + "/male face/";
            std::vector<Vec2> trim = blockRow(60, 60, 70, 4);
            trim.emplace_back(170, 250);
            writeBlocks(f + "beard" + std::to_string(n) + "_2.png", trim);
            writeBlocks(f + "beard" + std::to_string(n) + "_1.png", {{169, 153}, {4, 153}});
            writeBlocks(f + "beard" + std::to_string(n) + "_0.png", {{169, 153}});
            std::vector<Vec2> foam = blockRow(60, 10, 19, 17);
            for (const Vec2& v : blockRow(250, 100, 70, 3))
                foam.push_back(v);
            writeBlocks(f + "foam" + std::to_string(n) + ".png", foam);
        }
        extraSearchPaths = {dir};
    }

public:
    // Strokes that finish each stage on the tiny pictures (named in tables of stages).
    void trim() {
        drag(tool(ManMakeUpLayer::kScissors), faceRow(60, -20, 356));
        drag(tool(ManMakeUpLayer::kScissors), faceRow(250, 120, 220));
    }
    void shave() { drag(tool(ManMakeUpLayer::kShaver), faceRow(153, -20, 200)); }
    void foam() {
        drag(tool(ManMakeUpLayer::kFoamTube), faceRow(60, -20, 356));
        drag(tool(ManMakeUpLayer::kFoamTube), faceRow(250, 80, 260));
    }
    void razor() { drag(tool(ManMakeUpLayer::kRazor), faceRow(153, 100, 240)); }
};

// The razor's beard has five blocks: three in the row the razor takes, one at each edge
// higher up; so the row leaves 0.4 of it, one edge block more exactly 0.2.
class GroomingRazorTest : public GroomingStagesTest {
protected:
    void writePictures() override {
        GroomingStagesTest::writePictures();
        for (int n : {3, 4})
            writeBlocks(_dir / "stages/male face/beard" + std::to_string(n) + "_0.png",
                        {{130, 153}, {169, 153}, {208, 153}, {40, 250}, {300, 250}});
    }
};

TEST_P(GroomingTest, TheFaceTheBeardAndTheToolsStandWhereTheyBelongPinnedToTheBottom) {
    openGrooming();
    ManMakeUpLayer* s = screen();
    struct Row {
        const char* what;
        float x, y;
        int tag;
        const char* picture;  // "" for a canvas
    };
    const Row rows[] = {
        {"mirror table", 384, 512, -1, "mirrotable.png"},
        {"neck", 384, 596, -1, "male face/neck3.png"},
        {"head", 384, 596, -1, "male face/head3.png"},
        {"hair", 384, 596, -1, "male face/hair3.png"},
        {"beard 0", 391, 501, -1, ""},
        {"beard 1", 391, 501, -1, ""},
        {"beard 2", 391, 501, -1, ""},
        {"scissors", 134, 193, 10, "scissors.png"},
        {"foam tube", 474, 210, 11, "foam.png"},
        {"razor", 643, 197, 12, "razor.png"},
        {"electric shaver", 314, 209, 13, "shaver.png"},
    };
    const auto& children = s->getChildren();
    ASSERT_EQ(children.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].what);
        lace::Node* n = children[i];
        EXPECT_EQ(n->getPosition(), VisibleRect::getRealPoint(rows[i].x, rows[i].y, false, true));
        EXPECT_EQ(n->getLocalZOrder(), 0);
        EXPECT_EQ(n->getTag(), rows[i].tag);
        if (*rows[i].picture) {
            auto* sprite = dynamic_cast<lace::Sprite*>(n);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->getPictureName(), rows[i].picture);
        } else {
            EXPECT_EQ(n, s->getBeard(static_cast<int>(i) - 4));
        }
    }
    EXPECT_EQ(s->getNeck(), children[1]);
    EXPECT_EQ(s->getHead(), children[2]);
    EXPECT_EQ(s->getHair(), children[3]);

    const lace::Rect faceArea = s->getFaceArea();
    const Vec2 centre = VisibleRect::getRealPoint(391, 501, false, true);
    EXPECT_EQ(faceArea, lace::Rect(centre.x - 169.5f, centre.y - 153, 339, 306));
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(beard(level)->getCanvas()->getSprite()->getContentSize(), lace::Size(339, 306));
        EXPECT_EQ(ManMakeUpLayer::coverage(beard(level)), 1.0);  // filled once, whole
        EXPECT_TRUE(beard(level)->isVisible());
    }
    EXPECT_EQ(s->getFoamCanvas(), nullptr);

    struct ToolRow {
        int tag;
        Vec2 tip;
        bool enabled;
        const char* fur;  // null: none
    };
    const ToolRow tools[] = {
        {10, Vec2(0.2928f, 0.7844f), true, "male face/fur0.png"},
        {11, Vec2(-0.2439f, 0.9f), false, nullptr},
        {12, Vec2(0.2f, 0.9f), false, nullptr},
        {13, Vec2(0.2f, 0.9f), false, "male face/fur2.png"},
    };
    for (const ToolRow& t : tools) {
        SCOPED_TRACE(t.tag);
        MoveSprite* m = tool(t.tag);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->getTag(), t.tag);
        EXPECT_EQ(m->getTargetAnPoint(), t.tip);
        EXPECT_EQ(m->isEnable(), t.enabled);
        EXPECT_EQ(m->getRect(), faceArea);
        EXPECT_EQ(m->getMoveType(), MoveBackOutside);
        EXPECT_EQ(m->getSavedPosition(), m->getPosition());
        EXPECT_EQ(m->getOnClickListener(), s);
        // Every tool is on the screen whole.
        const lace::Rect box = m->getBoundingBox();
        const Vec2 lo = h().getView()->getVisibleOrigin();
        const Vec2 hi = lo + Vec2(h().getView()->getVisibleSize().width,
                                  h().getView()->getVisibleSize().height);
        EXPECT_GE(box.getMinX(), lo.x);
        EXPECT_GE(box.getMinY(), lo.y);
        EXPECT_LE(box.getMaxX(), hi.x);
        EXPECT_LE(box.getMaxY(), hi.y);
        auto* fur = dynamic_cast<lace::ParticleSystem*>(m->getChildByTag(1));
        if (!t.fur) {
            EXPECT_EQ(fur, nullptr);
            continue;
        }
        ASSERT_NE(fur, nullptr);
        EXPECT_FALSE(fur->isVisible());
        EXPECT_EQ(fur->getLocalZOrder(), -2);
        EXPECT_EQ(fur->getPosition(), Vec2(70, 200));
        ASSERT_NE(fur->getTexture(), nullptr);
        EXPECT_EQ(fur->getTexture()->getFilePath(), t.fur);
    }
    // The scissors are due and wiggle: twice to 10 and -10 degrees, then 1.5 s still.
    EXPECT_EQ(s->getHintedTool(), tool(10));
    float most = 0, least = 0;
    int still = 0;
    for (int frame = 0; frame < 114; ++frame) {
        h().step();
        const float r = tool(10)->getRotation();
        most = std::max(most, r);
        least = std::min(least, r);
        still += r == 0;
    }
    EXPECT_FLOAT_EQ(most, 10);
    EXPECT_FLOAT_EQ(least, -10);
    EXPECT_GE(still, 85);
    EXPECT_LE(still, 95);
}

// Each tool is enabled only in its turn; each finished stage hides its layer, hands the hint
// on with stars and their sound; the foam tube still foams after its stage and the razor
// takes it off again.
TEST_P(GroomingStagesTest, TheToolsTakeTheirTurns) {
    gametest::LogRecorder log;
    openGrooming();
    ManMakeUpLayer* s = screen();
    // Out of turn: the shaver takes no finger, so nothing is shaved and nothing sounds.
    sounds.clear();
    const Vec2 shaverHome = tool(13)->getPosition();
    auto p = Autoplay::pressPoint(tool(13));
    EXPECT_FALSE(p.has_value());  // disabled
    h().downScene(shaverHome);
    moveTip(tool(13), faceRow(153, 150, 190));
    h().upScene(face(190, 153));
    h().wait(0.3);
    EXPECT_EQ(tool(13)->getPosition(), shaverHome);
    EXPECT_EQ(ManMakeUpLayer::coverage(beard(1)), 1.0);
    EXPECT_EQ(countSounds("effect.play electric_razor_withbeard_use.mp3 loop"), 0);

    struct Stage {
        const char* name;
        void (GroomingStagesTest::*work)();
        int level;    // the layer it hides (-1: none)
        int nextTag;  // the tool due after it (-1: none)
        std::vector<int> enabled;
    };
    const Stage stages[] = {
        {"trim", &GroomingStagesTest::trim, 2, 13, {10, 13}},
        {"shave", &GroomingStagesTest::shave, 1, 11, {10, 11, 13}},
        {"foam", &GroomingStagesTest::foam, -1, 12, {10, 11, 12, 13}},
        {"razor", &GroomingStagesTest::razor, 0, -1, {10, 11, 12, 13}},
    };
    int starsBefore = 0;
    for (const Stage& st : stages) {
        SCOPED_TRACE(st.name);
        sounds.clear();
        (this->*st.work)();
        if (st.level >= 0) {
            EXPECT_FALSE(beard(st.level)->isVisible());
        }
        if (st.nextTag < 0) {
            EXPECT_EQ(s->getHintedTool(), nullptr);
        } else {
            EXPECT_EQ(s->getHintedTool(), tool(st.nextTag));
        }
        for (int tag : {10, 11, 12, 13})
            EXPECT_EQ(tool(tag)->isEnable(),
                      std::find(st.enabled.begin(), st.enabled.end(), tag) != st.enabled.end())
                << tag;
        EXPECT_EQ(stars(), starsBefore + 1);
        starsBefore = stars();
        EXPECT_EQ(countSounds("effect.play star effect.mp3"), 1);
    }
    EXPECT_TRUE(log.has("shaverperct0.000000"));
    // The razor's stage cleared the foam; the host shows the way to the map.
    ASSERT_NE(s->getFoamCanvas(), nullptr);
    EXPECT_EQ(ManMakeUpLayer::coverage(s->getFoamCanvas()), 0.0);
    EXPECT_TRUE(host->getNextBtn()->isVisible());
    EXPECT_NE(dynamic_cast<MapLayer*>(host->getPendingStep()), nullptr);

    // After its stage the foam tube still foams, and the razor still shaves it off.
    drag(tool(11), faceRow(60, -20, 356));
    EXPECT_EQ(ManMakeUpLayer::coverage(s->getFoamCanvas()), 0.85);
    drag(tool(12), faceRow(60, -20, 356));
    EXPECT_EQ(ManMakeUpLayer::coverage(s->getFoamCanvas()), 0.0);
    EXPECT_EQ(stars(), starsBefore);
}

// A release exactly at a threshold does not finish the stage; one stroke more does.
TEST_P(GroomingStagesTest, AReleaseExactlyAtAThresholdFinishesNothing) {
    openGrooming();
    ManMakeUpLayer* s = screen();
    drag(tool(10), faceRow(60, -20, 356));
    EXPECT_EQ(ManMakeUpLayer::coverage(beard(2)), 0.2);
    EXPECT_TRUE(beard(2)->isVisible());
    EXPECT_EQ(s->getHintedTool(), tool(10));
    EXPECT_FALSE(tool(13)->isEnable());
    drag(tool(10), faceRow(250, 120, 220));
    EXPECT_FALSE(beard(2)->isVisible());
    EXPECT_EQ(s->getHintedTool(), tool(13));

    shave();
    drag(tool(11), faceRow(60, -20, 356));
    EXPECT_EQ(ManMakeUpLayer::coverage(s->getFoamCanvas()), 0.85);
    EXPECT_EQ(s->getHintedTool(), tool(11));
    EXPECT_FALSE(tool(12)->isEnable());
    drag(tool(11), faceRow(250, 80, 260));
    EXPECT_EQ(s->getHintedTool(), tool(12));
    EXPECT_TRUE(tool(12)->isEnable());
}

// Inside the face area the scissors snip with their loop sound and clippings; outside they
// stop at once, and inside again they start again. Lifting ends it all.
TEST_P(GroomingStagesTest, TheScissorsSnipAndSoundOnlyInsideTheFaceArea) {
    openGrooming();
    MoveSprite* scissors = tool(10);
    auto p = Autoplay::pressPoint(scissors);
    ASSERT_TRUE(p.has_value());
    sounds.clear();
    h().downScene(*p);
    moveTip(scissors, {face(-30, 150), face(-10, 150)});
    EXPECT_FALSE(snipping());
    EXPECT_EQ(countSounds("effect.play shaver_use.mp3 loop"), 0);
    moveTip(scissors, faceRow(150, 10, 60));
    EXPECT_TRUE(snipping());
    EXPECT_TRUE(furShown(10));
    EXPECT_TRUE(screen()->isToolSoundOn());
    EXPECT_EQ(countSounds("effect.play shaver_use.mp3 loop"), 1);  // once, not a move

    sounds.clear();
    moveTip(scissors, {face(-5, 150)});
    EXPECT_EQ(sounds, std::vector<std::string>{"effect.stopAll"});
    EXPECT_FALSE(snipping());
    EXPECT_FALSE(furShown(10));
    EXPECT_FALSE(screen()->isToolSoundOn());
    EXPECT_EQ(scissors->getPictureName(), "scissors.png");

    moveTip(scissors, {face(5, 150), face(15, 150)});
    EXPECT_TRUE(snipping());
    EXPECT_TRUE(furShown(10));
    EXPECT_EQ(countSounds("effect.play shaver_use.mp3 loop"), 1);
    h().wait(0.25);
    EXPECT_EQ(scissors->getPictureName(), "scissors_use1.png");

    sounds.clear();
    h().upScene(face(250, 280));  // off the scissors' picture, which goes home all the same
    h().wait(0.3);
    EXPECT_EQ(countSounds("effect.stopAll"), 1);
    EXPECT_FALSE(snipping());
    EXPECT_FALSE(furShown(10));
    EXPECT_EQ(scissors->getPictureName(), "scissors.png");
    EXPECT_EQ(scissors->getPosition(), scissors->getSavedPosition());
    EXPECT_EQ(scissors->getLocalZOrder(), 0);
}

// The electric shaver keeps shaving with its tip beside the face area; only its clippings
// hide there.
TEST_P(GroomingStagesTest, TheShaverShavesOutsideTheFaceAreaWithItsClippingsHidden) {
    openGrooming();
    trim();
    MoveSprite* shaver = tool(13);
    auto p = Autoplay::pressPoint(shaver);
    ASSERT_TRUE(p.has_value());
    sounds.clear();
    h().downScene(*p);
    EXPECT_EQ(countSounds("effect.play electric_razor_withbeard_use.mp3 loop"), 1);
    EXPECT_EQ(shaver->getPictureName(), "shaver_use.png");
    std::vector<Vec2> beside{face(-40, -40)};
    for (float y = 100; y <= 200; y += 8)
        beside.push_back(face(-12, y));
    moveTip(shaver, beside);
    EXPECT_FALSE(furShown(13));
    EXPECT_EQ(ManMakeUpLayer::coverage(beard(1)), 0.5);  // the block at the edge is gone
    moveTip(shaver, {face(20, 200)});
    EXPECT_TRUE(furShown(13));
    moveTip(shaver, {face(-20, 200)});
    EXPECT_FALSE(furShown(13));
    release(shaver, face(-20, 200));  // outside: it glides home
    EXPECT_EQ(shaver->getPosition(), shaver->getSavedPosition());
    EXPECT_EQ(shaver->getPictureName(), "shaver.png");
    EXPECT_TRUE(beard(1)->isVisible());
    EXPECT_EQ(screen()->getHintedTool(), shaver);
}

// The base: the next button stands 170 higher while the screen is current, points at it, a
// second resume changes nothing; after the razor the next button plays its sound, opens a
// new map with the dress house open, and stands where it stood, reporting to the host again.
TEST_P(GroomingStagesTest, TheNextButtonIsRaisedWhileTheScreenLivesAndHandedBackAfter) {
    openGrooming();
    Button* next = host->getNextBtn();
    ManMakeUpLayer* s = screen();
    EXPECT_EQ(next->getPositionY(), nextY + 170);
    EXPECT_EQ(host->getNextListener(), s);
    EXPECT_FALSE(next->isVisible());
    lace::Texture2D* bg = host->getBgSprite()->getTexture();
    EXPECT_EQ(bg, InitBgImage::getInstance().addBgImage("makeup.jpg"));
    EXPECT_EQ(GameData::getGameStep(), GameStep::MadeUp);
    EXPECT_TRUE(GameData::getGameData("dress_key"));
    host->setBgPath("map.jpg");
    GameData::setGameStep(static_cast<GameStep>(5));
    s->becomeCurrent();  // a second time: nothing
    EXPECT_EQ(next->getPositionY(), nextY + 170);
    EXPECT_EQ(host->getBgSprite()->getTexture()->getFilePath(), "map.jpg");
    EXPECT_EQ(GameData::getGameStep(), static_cast<GameStep>(5));
    GameData::setGameStep(GameStep::MadeUp);

    trim();
    shave();
    foam();
    razor();
    ASSERT_TRUE(next->isVisible());
    sounds.clear();
    press(next);
    EXPECT_EQ(countSounds("effect.play next.mp3"), 1);
    ASSERT_NE(map(), nullptr);
    h().step();
    EXPECT_EQ(next->getPositionY(), nextY);
    EXPECT_EQ(host->getNextListener(), host);
    EXPECT_FALSE(next->isVisible());
    EXPECT_TRUE(map()->getHouse(MapLayer::kDress)->isEnable());
}

// A picture that cannot be read leaves its tool or layer out with a log line; the stages
// that cannot be done are passed over, and the player still reaches the map.
TEST_P(GroomingStagesTest, APictureThatCannotBeReadLeavesItsPartOutAndTheWayToTheMapOpen) {
    struct Case {
        const char* name;
        std::vector<std::string> broken;
        std::string logLine;
        int firstDue;  // the tool hinted at the start (-1: none, the next button shows)
        std::vector<void (GroomingStagesTest::*)()> work;
    };
    const Case cases[] = {
        {"the top beard layer",
         {"male face/beard3_2.png"},
         "ManMakeUpLayer: beard level 2 (male face/beard3_2.png) cannot be shaved, left out",
         13,
         {&GroomingStagesTest::shave, &GroomingStagesTest::foam, &GroomingStagesTest::razor}},
        {"the razor",
         {"razor.png"},
         "ManMakeUpLayer: no razor.png, the tool is left out",
         10,
         {&GroomingStagesTest::trim, &GroomingStagesTest::shave, &GroomingStagesTest::foam}},
        {"the foam",
         {"male face/foam3.png"},
         "ManMakeUpLayer: stage 2 cannot be done, skipped",
         10,
         {&GroomingStagesTest::trim, &GroomingStagesTest::shave, &GroomingStagesTest::razor}},
        {"the brush", {"hole_stencil.png"}, "cannot be shaved, left out", -1, {}},
        {"the groom's face and the scissors",
         {"male face/head3.png", "scissors.png", "male face/neck3.png"},
         "ManMakeUpLayer: no male face/head3.png, left out",
         13,
         {&GroomingStagesTest::shave, &GroomingStagesTest::foam, &GroomingStagesTest::razor}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::clearData();
        lace::TextureCache::getInstance()->removeAllTextures();
        const std::string dir = _dir / (std::string("broken_") + std::to_string(&c - cases));
        for (const std::string& b : c.broken) {
            std::filesystem::create_directories(std::filesystem::path(dir + "/" + b).parent_path());
            gametest::writeText(dir + "/" + b, "not a picture");
        }
        std::vector<std::string> paths{dir, _dir / "stages"};
        for (const auto& sp : gametest::gameSearchPaths())
            paths.push_back(sp);
        lace::FileUtils::getInstance()->setSearchPaths(paths);
        gametest::LogRecorder log;
        openGrooming();
        ManMakeUpLayer* s = screen();
        if (c.firstDue < 0) {
            EXPECT_EQ(s->getHintedTool(), nullptr);
        } else {
            ASSERT_NE(s->getHintedTool(), nullptr);
            EXPECT_EQ(s->getHintedTool()->getTag(), c.firstDue);
        }
        for (auto work : c.work)
            (this->*work)();
        EXPECT_TRUE(log.has(c.logLine)) << log.joined();
        ASSERT_TRUE(host->getNextBtn()->isVisible());
        press(host->getNextBtn());
        ASSERT_NE(map(), nullptr);
        h().step(2);
        EXPECT_TRUE(lace::Director::getInstance()->getEventDispatcher()->isEnabled());
    }
}

// The pack's own pictures, shaved by sweeps of each tool over the face area as a player
// would: every stage changes the face, and each is kept as a screenshot.
TEST_P(GroomingTest, AWholeShaveWithThePacksPictures) {
    openGrooming();
    ManMakeUpLayer* s = screen();
    const lace::Rect area = s->getFaceArea();
    std::vector<Vec2> sweep;
    for (float y = area.size.height - 8; y >= 8; y -= 36) {
        const bool right = sweep.size() % 2 == 0;
        for (float x = 8; x <= area.size.width - 8; x += 16)
            sweep.push_back(face(right ? x : area.size.width - x, y));
    }
    auto whole = h().screenshot();
    ASSERT_TRUE(whole->saveToFile(shotName("whole"), false));
    struct Stage {
        const char* shot;
        int tag;
    };
    for (const Stage& st :
         {Stage{"trimmed", 10}, Stage{"shaved", 13}, Stage{"foamed", 11}, Stage{"gone", 12}}) {
        SCOPED_TRACE(st.shot);
        ASSERT_EQ(s->getHintedTool(), tool(st.tag));
        // Half way, the tool held over the face: its drawn tip leads the stroke.
        const size_t half = sweep.size() / 2;
        drag(tool(st.tag), std::vector<Vec2>(sweep.begin(), sweep.begin() + half), false);
        ASSERT_TRUE(h().screenshot()->saveToFile(shotName((std::string(st.shot) + "_held").c_str()),
                                                 false));
        moveTip(tool(st.tag), std::vector<Vec2>(sweep.begin() + half, sweep.end()));
        release(tool(st.tag), sweep.back());
        EXPECT_NE(s->getHintedTool(), tool(st.tag));
        h().wait(1.0);
        auto picture = h().screenshot();
        EXPECT_GT(changedPixels(picture.get(), whole.get()), 2000);
        ASSERT_TRUE(picture->saveToFile(shotName(st.shot), false));
        whole = picture;
    }
    EXPECT_EQ(s->getHintedTool(), nullptr);
    EXPECT_TRUE(host->getNextBtn()->isVisible());
}

// The razor's stage ends at the first release with less than 0.2 of the beard left: the
// stars and their sound, and the way to the map.
TEST_P(GroomingRazorTest, TheRazorsStageEndsBelowAFifthOfTheBeard) {
    openGrooming();
    trim();
    shave();
    foam();
    struct Stroke {
        const char* what;
        float y, x0, x1;
        bool done;
    };
    const Stroke strokes[] = {
        {"the row: 0.4 left", 153, 100, 240, false},
        {"the left edge: 0.2 left", 250, 20, 60, false},
        {"the right edge: none left", 250, 280, 320, true},
    };
    for (const Stroke& st : strokes) {
        SCOPED_TRACE(st.what);
        sounds.clear();
        drag(tool(ManMakeUpLayer::kRazor), faceRow(st.y, st.x0, st.x1));
        gametest::SceneDump d(h());
        const gametest::Json* next = d.picture("btn_next.png");
        ASSERT_NE(next, nullptr);
        EXPECT_EQ((*next)["visible"].boolean, st.done);
        EXPECT_EQ(countSounds("effect.play star effect.mp3"), st.done ? 1 : 0);
    }
}

// The scissors' trim done with a mouse or a pen held at the tip, the pointer where the tip
// must go, as with a finger held off by the scissors' reach.
TEST_P(GroomingStagesTest, AMouseOrAPenTrimsWithTheTipUnderThePointer) {
    for (lace::TouchSource source :
         {lace::TouchSource::FINGER, lace::TouchSource::MOUSE, lace::TouchSource::PEN}) {
        SCOPED_TRACE(static_cast<int>(source));
        openGrooming();
        MoveSprite* scissors = tool(ManMakeUpLayer::kScissors);
        const bool byFinger = source == lace::TouchSource::FINGER;
        for (const std::vector<Vec2>& tips : {faceRow(60, -20, 356), faceRow(250, 120, 220)}) {
            const Vec2 down =
                byFinger ? scissors->getParent()->convertToWorldSpace(scissors->getPosition())
                       : scissors->getParent()->convertToWorldSpace(scissors->getTargetPoint());
            h().runner().touch(lace::TouchPhase::BEGAN, 0, down, source);
            h().step();
            for (const Vec2& tip : tips) {
                h().runner().touch(lace::TouchPhase::MOVED, 0,
                                   byFinger ? finger(scissors, tip) : tip, source);
                h().step();
            }
            h().runner().touch(lace::TouchPhase::ENDED, 0, tips.back(), source);
            h().wait(0.3);
        }
        EXPECT_FALSE(beard(2)->isVisible());
        EXPECT_EQ(screen()->getHintedTool(), tool(ManMakeUpLayer::kShaver));
    }
}

// A second finger taps the scissors while the first shaves: the held shaver neither wiggles
// nor falls silent, and shaves on; its own lift ends its loop, and the hint comes back.
TEST_P(GroomingStagesTest, AToolTappedWhileTheShaverIsHeldLeavesTheShaverAlone) {
    openGrooming();
    trim();
    MoveSprite* shaver = tool(ManMakeUpLayer::kShaver);
    ASSERT_EQ(screen()->getHintedTool(), shaver);
    auto grip = Autoplay::pressPoint(shaver);
    auto snip = Autoplay::pressPoint(tool(ManMakeUpLayer::kScissors));
    ASSERT_TRUE(grip && snip);

    gametest::SoundTrace trace(h().getDataDir() + "/trace.jsonl");
    play("down " + pixels(*grip) + "\nmove " + pixels(finger(shaver, face(-40, 153))) + "\n" +
         "down 1 " + pixels(*snip) + "\nup 1 " + pixels(*snip) + "\n");
    float swing = 0;
    for (int frame = 0; frame < 30; ++frame) {
        h().step();
        swing = std::max(swing, std::abs(shaver->getRotation()));
    }
    EXPECT_EQ(swing, 0) << "the held shaver wiggled";
    EXPECT_EQ(trace.loops(),
              std::vector<std::string>{"loop electric_razor_withbeard_use.mp3 #a"});
    std::string strokes;
    for (const Vec2& tip : faceRow(153, -20, 200))
        strokes += "move " + pixels(finger(shaver, tip)) + "\n";
    play(strokes);
    EXPECT_EQ(ManMakeUpLayer::coverage(beard(1)), 0) << "the held shaver shaves on";

    play("up " + pixels(finger(shaver, face(200, 153))) + "\nwait 0.3\n");
    EXPECT_EQ(trace.loops(), (std::vector<std::string>{
                                 "loop electric_razor_withbeard_use.mp3 #a", "stop all"}));
    // Shaved: the hint moves on to the foam tube, which wiggles now no tool is held.
    EXPECT_EQ(screen()->getHintedTool(), tool(ManMakeUpLayer::kFoamTube));
    swing = 0;
    for (int frame = 0; frame < 30; ++frame) {
        h().step();
        swing = std::max(swing, std::abs(tool(ManMakeUpLayer::kFoamTube)->getRotation()));
    }
    EXPECT_GT(swing, 5);
}

GAMETEST_ON_PHONE_AND_TABLET(GroomingTest);
GAMETEST_ON_PHONE_AND_TABLET(GroomingStagesTest);
GAMETEST_ON_PHONE_AND_TABLET(GroomingRazorTest);

}  // namespace
