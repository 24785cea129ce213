// The figures' pictures as the later screens read them: every piece where the figure
// wears it, and a save that fails leaves the old picture as it was, file and texture.
#include <sys/resource.h>

#include <csignal>
#include <functional>

#include "FigurePicture.h"
#include "GameData.h"
#include "Man.h"
#include "Woman.h"
#include "widget_fixtures.h"

using lace::Color4B;
using lace::Vec2;

namespace {

const Color4B kBodyColour(200, 0, 0, 255);
const Color4B kNecklaceColour(0, 200, 0, 255);
const Color4B kGlovesColour(0, 0, 200, 255);
const Color4B kVeilColour(200, 200, 0, 255);
const Color4B kFaceColour(0, 200, 200, 255);
const Color4B kHairColour(200, 0, 200, 255);
const Color4B kBroochColour(100, 50, 0, 255);
const Color4B kShoesColour(0, 50, 100, 255);
const Color4B kNothing(0, 0, 0, 0);

class FigurePictureTest : public gametest::FrameParamFixture {
protected:
    void SetUp() override {
        FrameParamFixture::SetUp();
        // Small squares, so that each piece's window shows that piece alone, sized so
        // that their edges fall on whole pixels where they are worn (half-pixel edges are
        // the rasteriser's to round).
        struct Piece {
            const char* file;
            int w, h;
            Color4B c;
        };
        const std::vector<Piece> pieces = {
            {"bridebody0.png", 5, 5, kBodyColour},
            {"bridebody0_h.png", 5, 5, kBodyColour},
            // the second bride's and the second groom's skin
            {"bridebody0_skin1.png", 5, 5, kBodyColour},
            {"bridebody0_h_skin1.png", 5, 5, kBodyColour},
            {"groombody0_skin1.png", 5, 6, kBodyColour},
            {"groombody0_h_skin1.png", 5, 6, kBodyColour},
            {"necklace/necklace_1.png", 6, 6, kNecklaceColour},
            {"glove/glove1.png", 6, 5, kGlovesColour},
            {"vail/vail1.png", 6, 6, kVeilColour},
            {"famale_hair/f_hair0_0.png", 2, 6, kHairColour},
            {"groombody0.png", 5, 6, kBodyColour},
            {"groombody0_h.png", 5, 6, kBodyColour},
            // Shown 118 wide whatever its picture.
            {"male face/head3.png", 118, 10, kFaceColour},
            {"male face/head4.png", 59, 5, kFaceColour},
            {"male hair/m_hair0_0.png", 2, 5, kHairColour},
            {"male hair/m_hair1_1.png", 2, 5, kHairColour},
            {"brooch/brooch1.png", 6, 6, kBroochColour},
            {"shoes/shoes1.png", 5, 5, kShoesColour},
        };
        for (const Piece& p : pieces) {
            std::filesystem::path path = _dir / p.file;
            std::filesystem::create_directories(path.parent_path());
            gametest::writeSolid(path, p.w, p.h, p.c);
        }
        GameData::clearData();
    }

    std::string data(const std::string& f) { return _dir / ("data/" + f); }

    // The colour of a cached picture at a point given from its lower-left corner.
    static Color4B at(const std::string& path, Vec2 p) {
        lace::RefPtr<lace::Image> image(new lace::Image());
        image->release();
        if (!image->initWithImageFile(path)) return Color4B(1, 2, 3, 4);
        const int x = static_cast<int>(p.x);
        const int row = image->getHeight() - 1 - static_cast<int>(p.y);
        if (x < 0 || row < 0 || x >= image->getWidth() || row >= image->getHeight())
            return Color4B(1, 2, 3, 4);
        const unsigned char* px = image->getData() + (size_t(row) * image->getWidth() + x) * 4;
        return Color4B(px[0], px[1], px[2], px[3]);
    }

    struct Found {
        double cover = 0;  // in pixels of full alpha
        Vec2 middle;       // of the cover, weighted by alpha
    };
    // What is drawn within a window a little larger than size around centre.
    static Found around(const std::string& path, Vec2 centre, lace::Size size) {
        Found f;
        lace::RefPtr<lace::Image> image(new lace::Image());
        image->release();
        if (!image->initWithImageFile(path)) return f;
        const int w = image->getWidth(), h = image->getHeight();
        double sx = 0, sy = 0;
        for (int x = int(centre.x - size.width / 2) - 3; x <= int(centre.x + size.width / 2) + 3;
             ++x) {
            for (int y = int(centre.y - size.height / 2) - 3;
                 y <= int(centre.y + size.height / 2) + 3; ++y) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const unsigned char* px = image->getData() + (size_t(h - 1 - y) * w + x) * 4;
                const double a = px[3] / 255.0;
                f.cover += a;
                sx += a * (x + 0.5);
                sy += a * (y + 0.5);
            }
        }
        if (f.cover > 0) f.middle = Vec2(float(sx / f.cover), float(sy / f.cover));
        return f;
    }
};

struct Spot {
    const char* piece;
    Vec2 middle;  // where it is expected in the picture
    lace::Size size;
    Color4B colour;
    // Edges on half pixels (his face is drawn 118 wide) leave the middle half a pixel out.
    float slack = 0.05f;
};

// Canvas places minus the point the figure stands on, plus where that lands: the bride
// stands on (148.5, 549) landing at (308.5, 446.5), the groom on (157.5, 574.5) landing
// at (114.5, 446.5).
TEST_P(FigurePictureTest, EveryPieceIsInThePictureWhereTheFigureWearsIt) {
    struct Case {
        const char* name;
        std::function<void()> save;
        const char* file;
        std::vector<Spot> spots;
    };
    const std::vector<Case> cases = {
        {"dressed bride",
         [this] {
             GameData::setHuman(0);
             Woman* w = Woman::create();
             _scene->addChild(w);
             w->changeNeck(1);
             w->changeGlove(1);
             w->changeVeil(1);
             w->saveHuman();
         },
         "womanCache.png",
         {{"body at (158.5, 549)", {318.5f, 446.5f}, {5, 5}, kBodyColour},
          {"necklace at (173, 850.5)", {333, 748}, {6, 6}, kNecklaceColour},
          {"gloves at (141, 705)", {301, 602.5f}, {6, 5}, kGlovesColour},
          {"veil at (106, 625.5)", {266, 523}, {6, 6}, kVeilColour},
          // Face and hair are put back from their own pictures when she is shown.
          {"no hair at (153, 926.5)", {313, 824}, {2, 6}, kNothing}}},
        {"skipped bride",
         [] {
             GameData::setHuman(1);
             GameData::saveHumanPicture();
         },
         "womanCache.png",
         {{"body at (158.5, 549)", {318.5f, 446.5f}, {5, 5}, kBodyColour}}},
        {"dressed groom 3",
         [this] {
             GameData::setHuman(3);
             Man* m = Man::create();
             _scene->addChild(m);
             m->changeBrooch(1);
             m->changeShoose(1);
             m->saveHuman();
         },
         "manCache.png",
         {{"body at (157.5, 574)", {114.5f, 446}, {5, 6}, kBodyColour},
          {"face at (162.5, 939)", {119.5f, 811}, {118, 10}, kFaceColour, 0.5f},
          {"hair at (162, 964.5)", {119, 836.5f}, {2, 5}, kHairColour},
          {"brooch at (210, 822)", {167, 694}, {6, 6}, kBroochColour},
          {"shoes at (151.5, 255.5)", {108.5f, 127.5f}, {5, 5}, kShoesColour}}},
        {"dressed groom 2",
         [this] {
             GameData::setHuman(2);
             Man* m = Man::create();
             _scene->addChild(m);
             m->saveHuman();
         },
         "manCache.png",
         {{"face at (156, 939)", {113, 811}, {118, 10}, kFaceColour},
          {"hair at (160, 964.5)", {117, 836.5f}, {2, 5}, kHairColour}}},
        {"skipped groom 2",
         [] {
             GameData::setHuman(2);
             GameData::saveHumanPicture();
         },
         "manCache.png",
         {{"body at (157.5, 574)", {114.5f, 446}, {5, 6}, kBodyColour},
          {"face at (156, 939)", {113, 811}, {118, 10}, kFaceColour},
          // His default picture has the hair at 162, not at 160 as on the figure.
          {"hair at (162, 964.5)", {119, 836.5f}, {2, 5}, kHairColour}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.save();
        for (const Spot& s : c.spots) {
            SCOPED_TRACE(s.piece);
            const Found f = around(data(c.file), s.middle, s.size);
            const double whole = s.colour.a ? s.size.width * s.size.height : 0;
            EXPECT_NEAR(f.cover, whole, 0.5);
            if (f.cover == 0) continue;
            EXPECT_NEAR(f.middle.x, s.middle.x, s.slack);
            EXPECT_NEAR(f.middle.y, s.middle.y, s.slack);
            EXPECT_EQ(at(data(c.file), s.middle), s.colour);
        }
        _scene->removeAllChildren();
    }
}

// A failed save keeps the old file whole; the game goes on with the picture just made.
TEST_P(FigurePictureTest, AFailedSaveKeepsTheOldFileAndShowsWhatWasMade) {
    GameData::setHuman(0);
    GameData::saveHumanPicture();
    const std::string path = data("womanCache.png");
    lace::RefPtr<lace::Sprite> shown(GameData::getBrideFigure());
    ASSERT_TRUE(shown);
    lace::Texture2D* cached = lace::TextureCache::getInstance()->getTextureForKey(path);
    ASSERT_EQ(cached, shown->getTexture());
    const std::string before = lace::FileUtils::getInstance()->getStringFromFile(path);

    lace::Layer* empty = lace::Layer::create();
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit tiny = saved;
    tiny.rlim_cur = 16;  // a full disk
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    gametest::LogRecorder logs;
    const bool written =
        FigurePicture::writeFigure(empty, FigureLayout::Bride::kPicture, "womanCache.png");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_TRUE(logs.hasAll({"cannot write", "womanCache.png"})) << logs.joined();
    EXPECT_EQ(lace::FileUtils::getInstance()->getStringFromFile(path), before);
    // What was made is what the wedding goes on with: the new, empty picture, from memory.
    lace::RefPtr<lace::Sprite> again(GameData::getBrideFigure());
    ASSERT_TRUE(again);
    EXPECT_NE(again->getTexture(), cached);
    lace::RefPtr<lace::Image> kept = lace::adopt(again->getTexture()->newImage());
    ASSERT_TRUE(kept);
    const unsigned char* middle =
        kept->getData() + (size_t(kept->getHeight() - 447) * kept->getWidth() + 318) * 4;
    EXPECT_EQ(middle[3], 0);

    // Written at last: the next read is the new, empty picture.
    ASSERT_TRUE(FigurePicture::writeFigure(empty, FigureLayout::Bride::kPicture, "womanCache.png"));
    EXPECT_EQ(lace::TextureCache::getInstance()->getTextureForKey(path), nullptr);
    EXPECT_EQ(at(path, {318.5f, 446.5f}), kNothing);
    lace::RefPtr<lace::Sprite> fresh(GameData::getBrideFigure());
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh->getTexture(), cached);
}

TEST_P(FigurePictureTest, AnyNodeBecomesAPictureOfTheGivenSize) {
    lace::Sprite* square = lace::Sprite::create("brooch/brooch1.png");
    ASSERT_NE(square, nullptr);
    square->setPosition(10, 20);
    ASSERT_TRUE(FigurePicture::write(square, 40, 30, "cardCache.png"));
    lace::RefPtr<lace::Image> image(new lace::Image());
    image->release();
    ASSERT_TRUE(image->initWithImageFile(data("cardCache.png")));
    EXPECT_EQ(image->getWidth(), 40);
    EXPECT_EQ(image->getHeight(), 30);
    EXPECT_EQ(at(data("cardCache.png"), {10, 20}), kBroochColour);
    EXPECT_EQ(at(data("cardCache.png"), {30, 20}), kNothing);

    // Nothing to draw: no file.
    EXPECT_FALSE(FigurePicture::write(static_cast<lace::Node*>(nullptr), 40, 30, "cakeCache.png"));
    EXPECT_FALSE(FigurePicture::write(static_cast<lace::RenderTexture*>(nullptr), "cakeCache.png"));
    EXPECT_FALSE(std::filesystem::exists(data("cakeCache.png")));
}

GAMETEST_ON_PHONE_AND_TABLET(FigurePictureTest);

}  // namespace
