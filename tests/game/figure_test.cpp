// The bride and groom figures: parts replaced and never duplicated, the same choice
// twice changes nothing, the groom's default necktie.
#include <algorithm>
#include <cstring>
#include <functional>

#include "Man.h"
#include "Woman.h"
#include "dress_fixtures.h"
#include "framework/VisibleRect.h"

using lace::Vec2;

namespace {

// Builds brides and grooms through a fixture and checks which sprites each change of clothing,
// hair or accessory leaves on them. A test creates a figure with make(), calls the change methods,
// then reads back picture names, positions, z orders, child counts and the number of sparkle
// bursts. The human index lives in the shared GameData and must be set before the figure is
// created, since body, head and hair are picked from it: 0 and 1 are brides, 2 and 3 grooms. Two
// tests also go through files in the writable path, a made-up face that is read and a groom
// picture that is saved.
class FigureTest : public gametest::AssetFixture {
protected:
    template <typename T>
    T* make(int human) {
        // Must come before create(): the figure picks its pictures from this index while it is
        // being built, so setting it later would give the previous human's body.
        GameData::setHuman(human);
        T* figure = T::create();
        // A function that returns a value cannot use ASSERT_NE, so a failed creation is recorded
        // here and null is returned. Callers repeat the check with ASSERT_NE before they use the
        // pointer.
        EXPECT_NE(figure, nullptr);
        if (figure) _scene->addChild(figure);
        return figure;
    }
    // Turns a canvas point into the screen position expected on the current device. Expected
    // positions go through the same conversion as the figure's own, so the tests hold no raw
    // screen coordinates.
    static Vec2 left(float x, float y) {
        return VisibleRect::getRealPoint(x, y, false, false, true);
    }
};

struct PartCase {
    const char* name;
    // Takes a Human so that one table type serves both sexes. The getters in the tables cast down
    // to Woman or Man, which is valid only because each table is run on figures of that one type.
    std::function<void(Human*, int)> change;
    std::function<lace::Sprite*(Human*)> part;
    const char* firstPicture;   // for index 2
    const char* secondPicture;  // for index second
    // Has to differ from 2, or the second change would count as the same choice and bring no
    // sparkle. The shoes use 4 where the other rows use 5.
    int second;
    bool inBodyLayer;
    // Order among the siblings under the part's own parent, so a z in the body layer cannot be
    // compared with one directly on the figure.
    int z;
    Vec2 canvas;  // first placement, left-pinned
};

TEST_F(FigureTest, BridePartsAreReplacedNeverDuplicated) {
    const std::vector<PartCase> cases = {
        {"dress", [](Human* h, int i) { h->changeCloth(i); },
         [](Human* h) { return h->getCloth(); }, "dress2.png", "dress5.png", 5, true, 1,
         Vec2(158.5f, 549)},
        {"necklace", [](Human* h, int i) { h->changeNeck(i); },
         [](Human* h) { return h->getNeck(); }, "necklace/necklace_2.png",
         "necklace/necklace_5.png", 5, true, 1, Vec2(173, 850.5f)},
        {"gloves", [](Human* h, int i) { h->changeGlove(i); },
         [](Human* h) { return static_cast<Woman*>(h)->getGlove(); }, "glove/glove2.png",
         "glove/glove5.png", 5, true, 3, Vec2(141, 705)},
        {"veil", [](Human* h, int i) { h->changeVeil(i); },
         [](Human* h) { return static_cast<Woman*>(h)->getVeil(); }, "vail/vail2.png",
         "vail/vail5.png", 5, true, -1, Vec2(106, 625.5f)},
        {"hair", [](Human* h, int i) { h->changeHair(i); }, [](Human* h) { return h->getHair(); },
         "famale_hair/f_hair0_2.png", "famale_hair/f_hair0_5.png", 5, false, 2, Vec2(153, 926.5f)},
    };
    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.name);
        Woman* w = make<Woman>(0);
        ASSERT_NE(w, nullptr);
        // Both counts are taken before the first change, so they already include what creation
        // adds, the default hair among it.
        const size_t bodyChildren = w->getBodyLayer()->getChildrenCount();
        const size_t figureChildren = w->getChildrenCount();
        c.change(w, 2);
        lace::Sprite* part = c.part(w);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->getPictureName(), c.firstPicture);
        EXPECT_EQ(part->getParent(),
                  c.inBodyLayer ? w->getBodyLayer() : static_cast<lace::Node*>(w));
        EXPECT_EQ(part->getLocalZOrder(), c.z);
        EXPECT_EQ(part->getPosition(), left(c.canvas.x, c.canvas.y));
        EXPECT_EQ(sparkles(w), 1);

        c.change(w, 2);  // the same choice again: nothing at all
        EXPECT_EQ(sparkles(w), 1);
        EXPECT_EQ(part->getPictureName(), c.firstPicture);

        c.change(w, c.second);  // another choice: the same sprite shows the new picture
        // Comparing the pointer, not just the picture, shows that the sprite was reused rather
        // than removed and made again.
        EXPECT_EQ(c.part(w), part);
        EXPECT_EQ(part->getPictureName(), c.secondPicture);
        EXPECT_EQ(part->getPosition(), left(c.canvas.x, c.canvas.y));
        EXPECT_EQ(sparkles(w), 2);
        // The dress adds one child to the body layer, while the hair exists from creation and adds
        // none. In both cases the figure itself gains only the two bursts, which are still there
        // because no time passes between the changes.
        const size_t added = c.inBodyLayer ? 1 : 0;
        EXPECT_EQ(w->getBodyLayer()->getChildrenCount(), bodyChildren + added);
        EXPECT_EQ(w->getChildrenCount(), figureChildren + 2);  // the two sparkle bursts
        // Takes this bride out of the scene so that the next row starts with a new one and its own
        // counts.
        w->removeFromParent();
    }
}

TEST_F(FigureTest, DressesZeroThreeFourSixAndSevenAreWornFromTheHangerCutSeries) {
    Woman* w = make<Woman>(1);
    ASSERT_NE(w, nullptr);
    for (int i = 0; i <= 10; ++i) {
        w->changeCloth(i);
        bool cut = i == 0 || i == 3 || i == 4 || i == 6 || i == 7;
        // For example, 3 gives "dress3_h.png" and 5 gives "dress5.png".
        std::string expected = "dress" + std::to_string(i) + (cut ? "_h.png" : ".png");
        EXPECT_EQ(w->getCloth()->getPictureName(), expected);
    }
    // Dress and body share one anchor point on the canvas, (158.5, 549), so the dress fits only
    // while both stay at the same place.
    EXPECT_EQ(w->getCloth()->getPosition(), w->getBody()->getPosition());
}

TEST_F(FigureTest, BrideIsBuiltFromHerIndexAndHairChoicesAreStored) {
    Woman* w = make<Woman>(1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getBody()->getPictureName(), "bridebody0_skin1.png");
    EXPECT_EQ(w->getBody()->getPosition(), left(158.5f, 549));
    EXPECT_EQ(w->getBodyLayer()->getLocalZOrder(), 0);
    // The first number is the bride's index and the second the style: bride 1 starts with style 1,
    // and style 7 below becomes "f_hair1_7.png".
    EXPECT_EQ(w->getHair()->getPictureName(), "famale_hair/f_hair1_1.png");
    // The face getter stays null while the default head is shown, so the head has to be found
    // among the children by its picture name.
    EXPECT_EQ(w->getFace(), nullptr);
    // Her default head, 10 units further left than bride 0's, 118 wide.
    lace::Sprite* face = nullptr;
    for (lace::Node* c : w->getChildren())
        if (auto* s = dynamic_cast<lace::Sprite*>(c);
            s && s->getPictureName() == "famale face/head1_1.png")
            face = s;
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getPosition(), left(164.5f, 943.5f));
    // Content size is unscaled, so the shown width is that size times the scale.
    EXPECT_FLOAT_EQ(face->getContentSize().width * face->getScaleX(), 118);
    EXPECT_EQ(face->getLocalZOrder(), 1);

    w->changeHair(1);  // her own style already: nothing
    EXPECT_EQ(sparkles(w), 0);
    w->changeHair(7);
    // The change also writes the path to GameData, which outlives this figure.
    EXPECT_EQ(GameData::getBrideHairPath(), "famale_hair/f_hair1_7.png");
    EXPECT_EQ(w->getHair()->getPictureName(), "famale_hair/f_hair1_7.png");
}

// Each figure wears the body, arms and hands of its own skin: the second bride and the second
// groom are darker than the first two.
TEST_F(FigureTest, EachFigureWearsTheBodyOfItsOwnSkin) {
    const struct {
        int human;
        const char* body;
        const char* overlay;  // the bride's arms and hands over the dress
    } rows[] = {{0, "bridebody0.png", "bridebody1.png"},
                {1, "bridebody0_skin1.png", "bridebody1_skin1.png"},
                {2, "groombody0.png", nullptr},
                {3, "groombody0_skin1.png", nullptr}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.human);
        // The casts give both branches of the conditional the common type Human*; Woman* and Man*
        // have none of their own.
        Human* figure = r.human < 2 ? static_cast<Human*>(make<Woman>(r.human))
                                    : static_cast<Human*>(make<Man>(r.human));
        ASSERT_NE(figure, nullptr);
        ASSERT_NE(figure->getBody(), nullptr);
        EXPECT_EQ(figure->getBody()->getPictureName(), r.body);
        if (r.overlay) {
            // Each sprite adds 1 only if both picture and z match. Order 2 lies between the dress
            // at 1 and the gloves at 3, so the arms cover the dress and the gloves cover the arms.
            int overlays = 0;
            for (lace::Node* c : static_cast<Woman*>(figure)->getBodyLayer()->getChildren())
                if (auto* s = dynamic_cast<lace::Sprite*>(c))
                    overlays += s->getPictureName() == r.overlay && s->getLocalZOrder() == 2;
            EXPECT_EQ(overlays, 1);
        }
        figure->removeFromParent();
    }
}

TEST_F(FigureTest, AMadeUpFaceIsShownInsteadOfTheDefaultHead) {
    // The file has to exist before the bride is made, because the choice between made-up face and
    // default head falls during creation.
    gametest::writeSolid(lace::FileUtils::getInstance()->getWritablePath() + "womanFaceCache.png",
                         118, 147);
    Woman* w = make<Woman>(0);
    ASSERT_NE(w, nullptr);
    int faces = 0, defaults = 0;
    for (lace::Node* c : w->getChildren()) {
        auto* s = dynamic_cast<lace::Sprite*>(c);
        if (!s) continue;
        // Searched as a part of the name, since this picture comes from the writable path and its
        // name may carry the folder.
        faces += s->getPictureName().find("womanFaceCache.png") != std::string::npos;
        defaults += s->getPictureName() == "famale face/head0_1.png";
    }
    EXPECT_EQ(faces, 1);
    EXPECT_EQ(defaults, 0);
}

TEST_F(FigureTest, GroomPartsAreReplacedNeverDuplicated) {
    const std::vector<PartCase> cases = {
        {"brooch", [](Human* h, int i) { h->changeBrooch(i); },
         [](Human* h) { return static_cast<Man*>(h)->getBrooch(); }, "brooch/brooch2.png",
         "brooch/brooch5.png", 5, false, 2, Vec2(210, 822)},
        {"shoes", [](Human* h, int i) { h->changeShoose(i); },
         [](Human* h) { return static_cast<Man*>(h)->getShoes(); }, "shoes/shoes2.png",
         "shoes/shoes4.png", 4, false, 0, Vec2(151.5f, 255.5f)},
        {"hair", [](Human* h, int i) { h->changeHair(i); }, [](Human* h) { return h->getHair(); },
         "male hair/m_hair1_2.png", "male hair/m_hair1_5.png", 5, false, 1, Vec2(162, 964.5f)},
    };
    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Groom 3 is the second groom, so his hair pictures carry 1 as their first number, as in
        // "m_hair1_2.png"; groom 2 has 0 there.
        Man* m = make<Man>(3);
        ASSERT_NE(m, nullptr);
        const size_t children = m->getChildrenCount();
        c.change(m, 2);
        lace::Sprite* part = c.part(m);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->getPictureName(), c.firstPicture);
        EXPECT_EQ(part->getLocalZOrder(), c.z);
        EXPECT_EQ(part->getPosition(), left(c.canvas.x, c.canvas.y));
        c.change(m, 2);
        EXPECT_EQ(sparkles(m), 1);
        c.change(m, c.second);
        EXPECT_EQ(c.part(m), part);
        EXPECT_EQ(part->getPictureName(), c.secondPicture);
        EXPECT_EQ(sparkles(m), 2);
        // Hair is there from creation, so it ends at children + 2, the two bursts, while brooch
        // and shoes end at children + 3. The name is wrapped in std::string because == on two char
        // pointers would compare addresses.
        const size_t added = std::string(c.name) == "hair" ? 0 : 1;
        EXPECT_EQ(m->getChildrenCount(), children + added + 2);
        m->removeFromParent();
    }
}

TEST_F(FigureTest, TheFirstSuitComesWithTheDefaultNecktie) {
    Man* m = make<Man>(2);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getBody()->getPictureName(), "groombody0.png");
    EXPECT_EQ(m->getFace()->getPictureName(), "male face/head3.png");
    EXPECT_EQ(m->getHair()->getPictureName(), "male hair/m_hair0_0.png");
    // The first suit on a groom without a tie also puts on the default one, a picture outside the
    // necktie folder.
    m->changeCloth(4);
    ASSERT_NE(m->getCloth(), nullptr);
    EXPECT_EQ(m->getCloth()->getPictureName(), "suit4.png");
    EXPECT_EQ(m->getCloth()->getLocalZOrder(), 1);
    ASSERT_NE(m->getNeck(), nullptr);
    EXPECT_EQ(m->getNeck()->getPictureName(), "necktie0.png");
    EXPECT_EQ(m->getNeck()->getPosition(), left(157.5f, 574));
    EXPECT_EQ(m->getNeck()->getLocalZOrder(), 0);
    // -1 means that no tie was chosen yet. This keeps the default apart from choice 0, so
    // changeNeck(0) below counts as a real change and gives its sparkle.
    EXPECT_EQ(m->getNeckIndex(), -1);
    EXPECT_EQ(sparkles(m), 1);  // the suit's; the default tie brings none

    m->changeNeck(0);  // a choice now: the series picture of index 0
    EXPECT_EQ(m->getNeck()->getPictureName(), "necktie/necktie0.png");
    EXPECT_EQ(m->getNeckIndex(), 0);
    EXPECT_EQ(sparkles(m), 2);

    lace::Sprite* tie = m->getNeck();
    m->changeCloth(7);  // a later suit only swaps the picture, the tie stays as chosen
    EXPECT_EQ(m->getCloth()->getPictureName(), "suit7.png");
    EXPECT_EQ(m->getNeck(), tie);
    EXPECT_EQ(tie->getPictureName(), "necktie/necktie0.png");
}

TEST_F(FigureTest, ANecktieBeforeAnySuitShowsTheDefaultTieFirst) {
    Man* m = make<Man>(2);
    ASSERT_NE(m, nullptr);
    // With no tie on the figure, the first call only puts on the default tie, without a sparkle.
    // The index 3 shows its picture when the same call is made again.
    m->changeNeck(3);
    ASSERT_NE(m->getNeck(), nullptr);
    EXPECT_EQ(m->getNeck()->getPictureName(), "necktie0.png");
    EXPECT_EQ(sparkles(m), 0);
    m->changeNeck(3);
    EXPECT_EQ(m->getNeck()->getPictureName(), "necktie/necktie3.png");
    EXPECT_EQ(sparkles(m), 1);
    m->changeCloth(1);  // the tie exists: the suit adds no second one
    // The search text matches both "necktie0.png" and "necktie/necktie3.png", so a default tie
    // left beside the chosen one would be counted too.
    int ties = 0;
    for (lace::Node* c : m->getChildren())
        if (auto* s = dynamic_cast<lace::Sprite*>(c))
            ties += s->getPictureName().find("necktie") != std::string::npos;
    EXPECT_EQ(ties, 1);
}

TEST_F(FigureTest, AMissingPictureLeavesThePartOutWithoutHarm) {
    Woman* w = make<Woman>(0);
    ASSERT_NE(w, nullptr);
    // With no gloves on yet, a missing picture must not leave an empty sprite behind, so the
    // getter stays null. The second failed change, to 98, covers the case where a sprite already
    // exists.
    w->changeGlove(99);
    EXPECT_EQ(w->getGlove(), nullptr);
    w->changeGlove(1);
    ASSERT_NE(w->getGlove(), nullptr);
    w->changeGlove(98);  // the gloves stay as they were
    EXPECT_EQ(w->getGlove()->getPictureName(), "glove/glove1.png");
}

// A hair style whose picture is missing: the hair keeps the picture it had, no sparkle says it
// changed, and the log names the picture.
TEST_F(FigureTest, AMissingHairPictureKeepsTheHairAndGivesNoSparkle) {
    struct Case {
        const char* figure;
        std::function<Human*()> make;
        const char* missing;
    };
    const Case cases[] = {
        {"bride", [this] { return make<Woman>(0); }, "famale_hair/f_hair0_99.png"},
        {"groom", [this] { return make<Man>(3); }, "male hair/m_hair1_99.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure);
        // Made before the figure and new for each row, so a line logged for the bride cannot
        // satisfy the groom's check.
        gametest::LogRecorder log;
        Human* figure = c.make();
        ASSERT_NE(figure, nullptr);
        lace::Sprite* hair = figure->getHair();
        ASSERT_NE(hair, nullptr);
        // A copy, so that it still holds the old name if the sprite's own name changes.
        const std::string had = hair->getPictureName();
        figure->changeHair(99);
        EXPECT_EQ(figure->getHair(), hair);
        EXPECT_EQ(hair->getPictureName(), had);
        EXPECT_EQ(sparkles(figure), 0);
        EXPECT_TRUE(log.has(c.missing));
        figure->removeFromParent();
    }
}

// The saved groom is the groom, whatever sparkles his last choices left around him: the march,
// the ceremony, the booth and every favorite show this picture.
TEST_F(FigureTest, TheSavedGroomHasNoSparkle) {
    // Dresses and saves one groom and returns the decoded picture. The flag decides whether the
    // bursts are still on him at the time of saving.
    auto saved = [this](bool sparkling) -> lace::RefPtr<lace::Image> {
        Man* m = make<Man>(2);
        EXPECT_NE(m, nullptr);
        if (!m) return {};
        m->changeCloth(1);
        m->changeBrooch(1);
        m->changeShoose(1);
        // Gives the bursts time to emit; without live particles the comparison would pass without
        // proving anything.
        h().wait(0.3);
        // Collected first and removed afterwards, because removing a child changes the list that
        // the loop is walking.
        std::vector<lace::Node*> bursts;
        for (lace::Node* c : m->getChildren()) {
            if (auto* p = dynamic_cast<lace::ParticleSystem*>(c)) {
                EXPECT_GT(p->getParticleCount(), 0u);
                bursts.push_back(c);
            }
        }
        // One burst each for suit, brooch and shoes; the default tie that comes with the suit adds
        // none.
        EXPECT_EQ(bursts.size(), 3u);
        if (!sparkling) {
            for (lace::Node* c : bursts)
                c->removeFromParent();
        }
        m->saveHuman();
        // on the screen the sparkles go on round the figure (the removed ones are gone)
        if (sparkling) {
            for (lace::Node* c : bursts)
                EXPECT_TRUE(c->isVisible());
        }
        m->removeFromParent();
        return lace::Image::createWithImageFile(lace::FileUtils::getInstance()->getWritablePath() +
                                                "manCache.png");
    };
    // Both calls write the same manCache.png, so each picture is decoded into memory before the
    // next save replaces the file.
    const auto withSparkles = saved(true), without = saved(false);
    ASSERT_TRUE(withSparkles && without);
    // The comparison uses one width and height to index both buffers, so the sizes must be equal
    // before any pixel is read.
    ASSERT_EQ(withSparkles->getWidth(), without->getWidth());
    ASSERT_EQ(withSparkles->getHeight(), without->getHeight());
    // The local h hides the fixture's h() from here on.
    const int w = withSparkles->getWidth(), h = withSparkles->getHeight();
    // Counts differing pixels in a rectangle with y counted from the picture's foot. The upper
    // bounds are exclusive, and all bounds are clamped to the picture, so a narrow picture gives a
    // smaller area, not a read outside the buffer.
    auto differing = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
                // Rows are stored from the top, four bytes a pixel, hence the flip: in a picture
                // 1000 high, y = 360 reads stored row 639.
                const size_t at = (size_t(h - 1 - y) * w + x) * 4;
                n += std::memcmp(withSparkles->getData() + at, without->getData() + at, 4) != 0;
            }
        return n;
    };
    // Beside his right hand (rows 360 to 460 from the picture's foot), where the suit's burst
    // stood in every later screen; and nowhere else either.
    EXPECT_EQ(differing(170, 360, w, 460), 0);
    EXPECT_EQ(differing(0, 0, w, h), 0);
}

}  // namespace
