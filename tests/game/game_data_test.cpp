// The wedding in progress: state, stored progress and the five cached pictures.
#include "GameData.h"
#include "SpriteHelper.h"
#include "widget_fixtures.h"

using lace::Color4B;
using lace::Vec2;

namespace {

// Checks GameData by calling its setters and then looking at the getters, the files under data/,
// the log or the trace rows. GameData keeps its state in statics, so SetUp drops the settings
// instance, writes the few pictures the bride needs and only then calls clearData. That call
// leaves the bride's index and hair path as they were, so a test that depends on them has to call
// setHuman or set them first. bodyLayer makes something to store as a figure, and middleOf reads
// back one pixel of what was stored.
class GameDataTest : public gametest::GameFrameFixture {
protected:
    void SetUp() override {
        GameFrameFixture::SetUp();
        // Drops keys still held in memory from an earlier test, so this one starts from its own
        // settings file.
        lace::UserDefault::destroyInstance();
        std::filesystem::create_directories(_dir / "famale face");
        // The two heads differ in size on purpose: both must end up 118 wide, so head 0 needs a
        // scale of 118/516, about 0.229, and head 1 needs 118/258, about 0.457.
        gametest::writeSolid(_dir / "famale face/head0_1.png", 516, 642);
        gametest::writeSolid(_dir / "famale face/head1_1.png", 258, 321);
        std::filesystem::create_directories(_dir / "famale_hair");
        gametest::writeSolid(_dir / "famale_hair/f_hair0_0.png", 50, 50);
        gametest::writeSolid(_dir / "famale_hair/f_hair1_1.png", 50, 50);
        GameData::clearData();
    }
    void TearDown() override {
        // Tests that open a trace close it themselves before reading it, so close must also return
        // true when nothing is open. If an assertion ends a test early, this call closes the trace
        // it left behind.
        EXPECT_TRUE(lace::Trace::close());
        lace::UserDefault::destroyInstance();
        GameFrameFixture::TearDown();
    }
    std::string data(const std::string& f) { return _dir / ("data/" + f); }
    // A layer with one square of colour c where the bride's body stands.
    lace::Layer* bodyLayer(Color4B c) {
        // The name comes from the red value alone: (200, 0, 0) gives body200.png and (0, 0, 200)
        // gives body0.png. Two colours with the same red would overwrite each other's file, so
        // pick colours that differ in red.
        std::string name = "body" + std::to_string(c.r) + ".png";
        gametest::writeSolid(_dir / name, 200, 300, c);
        lace::Layer* layer = lace::Layer::create();
        lace::Sprite* body = lace::Sprite::create(name);
        VisibleRect::setPosition(body, 148.5f, 549, false, false, true);
        layer->addChild(body);
        return layer;
    }
    // The colour of a sprite's middle as drawn.
    Color4B middleOf(lace::Sprite* s) {
        lace::RenderTexture* rt = lace::RenderTexture::create(1, 1);
        // A fresh sprite on the same texture leaves out the position, scale and children of s, so
        // the face and hair added to the bride cannot affect the reading. Centred at (0.5, 0.5) on
        // a 1 x 1 target, its middle falls on the one pixel there is.
        lace::Sprite* copy = lace::Sprite::createWithTexture(s->getTexture());
        copy->setAnchorPoint(Vec2(0.5f, 0.5f));
        copy->setPosition(0.5f, 0.5f);
        rt->beginWithClear(0, 0, 0, 0);
        copy->visit(lace::Director::getInstance()->getRenderer(), lace::Mat4(), 0);
        rt->end();
        return rt->readPixel(0, 0);
    }
};

}  // namespace

TEST_F(GameDataTest, HumanAndTheBridesHair) {
    struct Case {
        int human;
        bool woman;
        int womanIndex;
        std::string hair;
    };
    // Each row follows the one before: a groom leaves the bride's index and hair alone.
    const std::vector<Case> cases = {
        {1, true, 1, "famale_hair/f_hair1_1.png"},
        {3, false, 1, "famale_hair/f_hair1_1.png"},
        {0, true, 0, "famale_hair/f_hair0_0.png"},
        {2, false, 0, "famale_hair/f_hair0_0.png"},
    };
    // The rows run in order on the same static state, with no clearData between them. Adding or
    // moving a row changes what the groom rows after it must expect.
    for (const Case& c : cases) {
        GameData::setHuman(c.human);
        EXPECT_EQ(GameData::getHuman(), c.human);
        EXPECT_EQ(GameData::isBride(), c.woman) << c.human;
        EXPECT_EQ(GameData::getBrideIndex(), c.womanIndex) << c.human;
        EXPECT_EQ(GameData::getBrideHairPath(), c.hair) << c.human;
    }
    // The loop ended on groom 2, so a bride is chosen again before the make-up positions are read.
    GameData::setHuman(0);
    EXPECT_EQ(GameData::getBlusherPosition(), Vec2(373.5f, 552.5f));
    EXPECT_EQ(GameData::getLipsPosition(), Vec2(397, 460));
    GameData::setHuman(1);
    EXPECT_EQ(GameData::getEyeDecorationPosition(), Vec2(403, 597));
}

TEST_F(GameDataTest, ClearDataStartsANewGameButKeepsTheProgress) {
    EXPECT_FALSE(GameData::getGameData("cake_key"));
    GameData::setGameData("cake_key", true);
    GameData::setHuman(1);
    // Must come after setHuman(1), which picks f_hair1_1.png itself and would overwrite this path.
    // The mismatch between bride 1 and hair 0 is what lets the checks below show that both values
    // were kept.
    GameData::setBrideHairPath("famale_hair/f_hair0_0.png");
    GameData::setGameStep(GameStep::CakeDone);
    GameData::setCake(2);
    GameData::setCard(1);
    GameData::setBrideFigure(bodyLayer(Color4B(200, 0, 0, 255)));
    GameData::setCakePicture(lace::RenderTexture::create(30, 20));
    EXPECT_TRUE(GameData::hasMadeBride());
    // Opened only after the pictures are stored, so the rows read below come from clearData alone.
    ASSERT_TRUE(lace::Trace::open(_dir / "trace.jsonl"));
    GameData::clearData();
    EXPECT_TRUE(lace::Trace::close());
    EXPECT_EQ(GameData::getGameStep(), GameStep::NewGame);
    EXPECT_EQ(GameData::getHuman(), 0);
    EXPECT_EQ(GameData::getCake(), 0);
    EXPECT_EQ(GameData::getCard(), 0);
    EXPECT_FALSE(GameData::hasMadeBride());
    EXPECT_FALSE(GameData::hasMadeGroom());
    EXPECT_EQ(GameData::getBrideFigure(), nullptr);
    EXPECT_EQ(GameData::getCakePicture(), nullptr);
    // Human is back to 0 but the bride's index is still 1: clearData does not reset it the way
    // setHuman(0) would.
    EXPECT_EQ(GameData::getBrideIndex(), 1);
    EXPECT_EQ(GameData::getBrideHairPath(), "famale_hair/f_hair0_0.png");
    // From the file, not from memory.
    lace::UserDefault::destroyInstance();
    EXPECT_TRUE(GameData::getGameData("cake_key"));
    // One delete row per picture, in order, whether it existed or not.
    std::vector<std::string> deletes;
    for (const auto& row : gametest::readLines(_dir / "trace.jsonl"))
        if (row.find("\"op\":\"delete\"") != std::string::npos) deletes.push_back(row);
    // Only a bride and a cake were stored above, yet five rows are expected, so deletes of files
    // that are not there are traced too.
    const std::vector<std::string> order = {"womanFaceCache.png", "cakeCache.png", "cardCache.png",
                                            "womanCache.png", "manCache.png"};
    // An assertion, because the loop below indexes deletes by the length of order and would read
    // past the end of a shorter list.
    ASSERT_EQ(deletes.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_NE(deletes[i].find("\"path\":\"" + order[i] + "\""), std::string::npos)
            << deletes[i];
    for (const auto& f : order)
        EXPECT_FALSE(std::filesystem::exists(data(f))) << f;
}

// A key the settings file cannot take now (a folder stands in its place) is said to be not
// saved yet, holds in memory, and is written at the end of the run once the file can be.
TEST_F(GameDataTest, AKeyThatCannotBeSavedNowIsSavedAtTheEndOfTheRun) {
    // Creating the inner folder makes UserDefault.xml a folder as well, so no file can be written
    // under that name.
    std::filesystem::create_directories(data("UserDefault.xml/in-the-way"));
    testsupport::LogRecorder logs;
    GameData::setGameData("cake_key", true);
    EXPECT_TRUE(logs.has("GameData: \"cake_key\" is not saved yet")) << logs.joined();
    EXPECT_TRUE(GameData::getGameData("cake_key"));

    // The order matters: free the name, flush the waiting key, then drop the instance. The last
    // read then has to be answered from the file, not from memory.
    std::filesystem::remove_all(data("UserDefault.xml"));
    lace::UserDefault::flushPendingChanges();
    lace::UserDefault::destroyInstance();
    EXPECT_TRUE(GameData::getGameData("cake_key"));
}

// A cached picture that cannot be deleted (a folder of its name) is named as staying; the
// others still go.
TEST_F(GameDataTest, ClearDataSaysWhichOldPictureStays) {
    // The inner folder matters: an empty folder could be removed like a file, one with something
    // in it cannot. It is made after SetUp's clearData, so only the call below meets it.
    std::filesystem::create_directories(data("cakeCache.png/in-the-way"));
    // The card comes after the cake in the delete order, so its removal shows that a failed delete
    // does not stop the ones that follow.
    gametest::writeSolid(data("cardCache.png"), 4, 4);
    testsupport::LogRecorder logs;
    GameData::clearData();
    EXPECT_TRUE(logs.has("GameData: the old \"cakeCache.png\" stays")) << logs.joined();
    // The pictures that do not exist must not be reported as staying, so the cake's line is the
    // only one.
    EXPECT_EQ(logs.count("stays"), 1) << logs.joined();
    EXPECT_FALSE(std::filesystem::exists(data("cardCache.png")));
}

TEST_F(GameDataTest, TheBrideIsReplacedWithoutAStaleTextureAndNeverDeletedFirst) {
    ASSERT_TRUE(lace::Trace::open(_dir / "trace.jsonl"));
    GameData::setBrideFigure(bodyLayer(Color4B(200, 0, 0, 255)));
    // Holding the first sprite keeps its texture alive while the second picture is stored under
    // the same name. That is the case in which a texture shared by path would bring back the old
    // red body.
    lace::RefPtr<lace::Sprite> first(GameData::getBrideFigure());
    ASSERT_TRUE(first);
    // middleOf reads the picture at (318.5, 456.5), 10 right of and 10 above the body's middle.
    // The body is 200 x 300 and spans 208.5 to 408.5 across and 296.5 to 596.5 up, so the pixel
    // read lies well inside it.
    EXPECT_EQ(first->getContentSize(), lace::Size(637, 913));
    // The body's middle lands at (308.5, 446.5) of the picture.
    EXPECT_EQ(middleOf(first.get()), Color4B(200, 0, 0, 255));

    GameData::setBrideFigure(bodyLayer(Color4B(0, 0, 200, 255)));
    lace::RefPtr<lace::Sprite> second(GameData::getBrideFigure());
    ASSERT_TRUE(second);
    EXPECT_EQ(middleOf(second.get()), Color4B(0, 0, 200, 255));
    EXPECT_TRUE(lace::Trace::close());
    for (const auto& row : gametest::readLines(_dir / "trace.jsonl"))
        EXPECT_EQ(row.find("\"op\":\"delete\""), std::string::npos) << row;
}

TEST_F(GameDataTest, TheBridesDefaultFaceAndHair) {
    // Stored once for both brides: the face and hair are added as children when the figure is
    // fetched, so they follow the human set at that moment.
    GameData::setBrideFigure(bodyLayer(Color4B(200, 0, 0, 255)));
    for (int bride : {0, 1}) {
        SCOPED_TRACE(bride);
        GameData::setHuman(bride);
        lace::RefPtr<lace::Sprite> woman(GameData::getBrideFigure());
        ASSERT_TRUE(woman);
        ASSERT_EQ(woman->getChildrenCount(), 2u);
        lace::Node* face = woman->getChildren()[0];
        lace::Node* hair = woman->getChildren()[1];
        EXPECT_EQ(face->getLocalZOrder(), 1);
        // The face's x depends on the bride: 334.5 for bride 0 and 324.5 for bride 1. Its height
        // and the hair's position are the same for both.
        EXPECT_NEAR(face->getPositionX(), 334.5 - 10 * bride, 0.01);
        EXPECT_NEAR(face->getPositionY(), 841, 0.01);
        // The face is 118 wide whatever its picture.
        EXPECT_NEAR(face->getContentSize().width * face->getScaleX(), 118, 0.01);
        EXPECT_NEAR(hair->getPositionX(), 313, 0.01);
        EXPECT_NEAR(hair->getPositionY(), 824, 0.01);
    }
}

TEST_F(GameDataTest, SoftEdgesSurviveRepeatedSavesAndLoads) {
    // A picture with every alpha from 1 to 254, dark colours included.
    const int w = 64, h = 4;
    gametest::writePicture(_dir / "soft.png", w, h, [](int x, int y) {
        // x + w * y runs from 0 to 255 over the 256 pixels, so alpha climbs from 1 to 254 and the
        // last two pixels start again at 1 and 2.
        uint8_t a = static_cast<uint8_t>(1 + (x + w * y) % 254);
        return Color4B(static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 20), 7, a);
    });
    std::vector<unsigned char> previous;
    std::string source = "soft.png";
    for (int round = 0; round < 3; ++round) {
        lace::RenderTexture* rt = lace::RenderTexture::create(w, h);
        lace::Sprite* s = lace::Sprite::create(source);
        ASSERT_NE(s, nullptr);
        s->setAnchorPoint(Vec2(0, 0));
        // Without blending, the colour and alpha values are copied to the target as they are
        // instead of being mixed with what is there, so the drawing step adds no change of its
        // own.
        s->setBlendFunc(lace::BlendFunc::DISABLE);
        rt->beginWithClear(0, 0, 0, 0);
        s->visit(lace::Director::getInstance()->getRenderer(), lace::Mat4(), 0);
        rt->end();
        GameData::setCakePicture(rt);
        lace::RefPtr<lace::Image> back = lace::adopt(new lace::Image());
        ASSERT_TRUE(back->initWithImageFile(data("cakeCache.png")));
        std::vector<unsigned char> bytes(back->getData(), back->getData() + back->getDataLen());
        // Round 0 only sets the reference, since the first save may round colours under low alpha.
        // From then on saving and loading must give the same bytes, or edges would drift a little
        // with each pass.
        if (round > 0) {
            EXPECT_EQ(bytes, previous) << "round " << round;
        }
        previous = bytes;
        // The next round starts from the file just saved, so losses would add up instead of
        // starting afresh.
        source = data("cakeCache.png");
    }
}

TEST_F(GameDataTest, CakeAndCardComeBackAsButtons) {
    EXPECT_EQ(GameData::getCakePicture(), nullptr);
    EXPECT_EQ(GameData::getCardPicture(), nullptr);
    GameData::setCakePicture(lace::RenderTexture::create(40, 30));
    GameData::setCardPicture(lace::RenderTexture::create(60, 80));
    Button* cake = GameData::getCakePicture();
    Button* card = GameData::getCardPicture();
    ASSERT_NE(cake, nullptr);
    ASSERT_NE(card, nullptr);
    // The scale is set on the node and the content size stays that of the picture: the 40 x 30
    // cake shows at 20 x 15, and the 60 x 80 card at 15 x 20.
    EXPECT_EQ(cake->getScale(), 0.5f);
    EXPECT_EQ(card->getScale(), 0.25f);
    EXPECT_EQ(cake->getDownColor(), lace::Color3B::WHITE);
    EXPECT_EQ(card->getContentSize(), lace::Size(60, 80));
}

TEST_F(GameDataTest, FaceAndGroomPictures) {
    // The made-up face: a 516-wide snapshot scaled into 118 x 147.
    lace::RenderTexture* face = lace::RenderTexture::create(516, 642);
    face->clear(0.5f, 0, 0, 1);
    GameData::setFacePicture(face);
    // setFacePicture changes the anchor of the caller's own snapshot sprite, which matters to code
    // that goes on using the render texture.
    EXPECT_EQ(face->getSprite()->getAnchorPoint(), Vec2(0, 0));
    lace::Sprite* stored = GameData::getFacePicture();
    ASSERT_NE(stored, nullptr);
    // The scaling keeps the proportions: 642 * 118 / 516 is about 146.8, which the stored picture
    // rounds up to 147.
    EXPECT_EQ(stored->getContentSize(), lace::Size(118, 147));

    // A skipped groom gets a default picture; missing parts are left out.
    gametest::writeSolid(_dir / "groombody0_h.png", 150, 600);
    GameData::setHuman(3);
    GameData::saveHumanPicture();
    EXPECT_TRUE(GameData::hasMadeGroom());
    lace::Sprite* man = GameData::getGroomFigure();
    ASSERT_NE(man, nullptr);
    EXPECT_EQ(man->getContentSize(), lace::Size(229, 913));
    // Outside the cache, decoded once while a sprite has it: two calls, one texture.
    lace::Sprite* again = GameData::getGroomFigure();
    // The first sprite is still alive here, and that is what lets the second call reuse its
    // texture.
    EXPECT_EQ(again->getTexture(), man->getTexture());
    EXPECT_EQ(lace::TextureCache::getInstance()->getTextureForKey(
                  lace::FileUtils::getInstance()->getWritablePath() + "manCache.png"),
              nullptr);
    // A missing picture gives null, not an empty sprite, so callers have to check the result.
    EXPECT_EQ(SpriteHelper::spriteCreateWithNoCache("nothing.png"), nullptr);
}

TEST_F(GameDataTest, TheSparkleGoesOnItsParentAndNowhereWithout) {
    lace::FileUtils* files = lace::FileUtils::getInstance();
    // Replaces the search paths, so the sparkle's files are found among the real resources, not in
    // the scratch folder.
    files->setSearchPaths({std::string(ORVANTA_RESOURCES_DIR) + "/particle"});
    const std::string picture = files->fullPathForFilename("addPlist.png");
    ASSERT_FALSE(picture.empty());
    lace::TextureCache* cache = lace::TextureCache::getInstance();

    // This call has to come first: once a sparkle has been made its picture is in the cache, and
    // the check below could no longer show that a null parent loads nothing.
    GameData::addParticle(nullptr, Vec2(1, 1), 3);  // nothing made, not even its picture
    EXPECT_EQ(cache->getTextureForKey(picture), nullptr);

    lace::Node* parent = lace::Node::create();
    GameData::addParticle(parent, Vec2(12, 34), 3);
    ASSERT_EQ(parent->getChildrenCount(), 1u);
    auto* sparkle = dynamic_cast<lace::ParticleSystem*>(parent->getChildren()[0]);
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->getPosition(), Vec2(12, 34));
    EXPECT_EQ(sparkle->getLocalZOrder(), 3);
    // Asserted before the comparison, because two null textures would also compare equal.
    ASSERT_NE(cache->getTextureForKey(picture), nullptr);
    EXPECT_EQ(sparkle->getTexture(), cache->getTextureForKey(picture));
}
