// The ceremony: its layout with and without a cake and a card, the picture it saves, the
// zoom, back, the dialogs and what their answers do, saving on a full or read-only storage.
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "life/Finale.h"
#include "CakeLayer.h"
#include "PhotoBoothLayer.h"
#include "CardsLayer.h"
#include "MapLayer.h"
#include "Favorites.h"
#include "MainMenuLayer.h"
#include "ceremony_fixtures.h"
#include "framework/EventLayer.h"
#include "framework/VisibleRect.h"
#include "scene_dump.h"
#include "widgets/ItemList.h"
#include "widgets/AlphaButton.h"

using lace::Vec2;

namespace {

// Adds to the ceremony fixture a storage that can be made read-only and the look-ups the tests
// share. The look-ups go through ceremony(), which is null before openCeremony() and as soon as
// another step is current, so call them only while the ceremony is the current step.
class CeremonyTest : public gametest::CeremonyFixture {
protected:
    void SetUp() override {
        // Before anything starts a thread: a namespace of our own needs a single thread.
        if (gametest::childEnv("ORVANTA_READ_ONLY_STORAGE")) makeReadOnlyStorage();
        // The storage folder may be read-only by now. The base creates it with create_directories,
        // which writes nothing when the folder is already there, so that call still succeeds.
        CeremonyFixture::SetUp();
    }
    // The unmount comes last and only for a real mount; the permission way leaves mounted false.
    // MNT_DETACH takes the mount out of the tree at once even if a file on it is still open, where
    // a plain unmount would fail as busy.
    void TearDown() override {
        CeremonyFixture::TearDown();
        if (mounted) ::umount2(storageDir().c_str(), MNT_DETACH);
    }
    // An earlier favorite on a storage that then becomes read-only: a read-only bind mount
    // in a user and mount namespace of this process; without namespaces, taking the write
    // permission away works for anyone but root.
    void makeReadOnlyStorage() {
        // These files must be written before the folder is closed. They hold plain text instead of
        // pictures, so a test can compare them as strings. Sorted by stored(), "Orvanta/fav/1.png"
        // comes before "Orvanta/fav/thumbnail/1.png", which makes the favorite entry 0.
        const std::string fav = storageDir() + "/Orvanta/fav";
        std::filesystem::create_directories(fav + "/thumbnail");
        gametest::writeText(fav + "/1.png", "an earlier favorite");
        gametest::writeText(fav + "/thumbnail/1.png", "its thumbnail");
        // Both ids are read before unshare: in a new user namespace, and until the maps are
        // written, the process sees the overflow id instead of its own.
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
            // The order counts: the kernel lets an unprivileged process write gid_map only after
            // setgroups is denied. Each map line reads inside id, outside id, length, so for user
            // 1000 the line "0 1000 1" makes that one user root inside the namespace.
            gametest::writeText("/proc/self/setgroups", "deny");
            gametest::writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
            gametest::writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
            // Two calls are needed, because the first bind ignores a read-only flag. The folder is
            // first bound onto itself to become a mount point of its own, then that mount alone is
            // remounted read-only.
            const std::string d = storageDir();
            if (::mount(d.c_str(), d.c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0 &&
                ::mount(nullptr, d.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) ==
                    0) {
                mounted = readOnly = true;
                return;
            }
            // There is no falling back to permissions from here: with the ids mapped the process
            // is root in its namespace, and root writes to its files whatever their write bits
            // say.
            readOnlyWhy = std::string("mount: ") + std::strerror(errno);
            return;
        }
        readOnlyWhy = std::string("unshare: ") + std::strerror(errno);
        // Root passes over the write bits, so taking them away would prove nothing. readOnly stays
        // false, and the test reports that it cannot run here.
        if (uid == 0) return;
        // Takes away only the write bits and keeps read and search, so the walk can go on into
        // folders it has already changed and the test can still read the files.
        for (const auto& e : std::filesystem::recursive_directory_iterator(storageDir()))
            std::filesystem::permissions(
                e.path(),
                (std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                 std::filesystem::perms::others_write),
                std::filesystem::perm_options::remove);
        // The walk visits what is in the folder but not the folder itself. Left writable, it would
        // still accept new entries directly inside it.
        std::filesystem::permissions(
            storageDir(),
            (std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
             std::filesystem::perms::others_write),
            std::filesystem::perm_options::remove);
        readOnly = true;
    }
    // True once writes to the storage are expected to fail, by either way. After a mount both
    // flags are true; after the permission way only this one is; after a failure neither is, and
    // readOnlyWhy holds the reason.
    bool readOnly = false;
    bool mounted = false;
    // Names the call that failed and its error. It is also filled when unshare failed but the
    // permission way then worked, so test readOnly and not this text.
    std::string readOnlyWhy;

    // Null when the ceremony has no such button, which the tests use to tell an empty table from
    // one with a cake or a card on it.
    Button* button(CeremonyLayer::Tag tag) const { return ceremony()->getButton(tag); }
    Button* menu(CeremonyLayer::MenuIndex index) const { return ceremony()->getMenuButton(index); }
    // Every node of the scene with this picture, the ceremony's own children only.
    lace::Sprite* childWithPicture(const std::string& picture) const {
        // Looks at direct children only and returns the first exact match, or null. Pack pictures
        // go by their bare name, the stored ones by their full path under dataDir(). A button
        // counts too, being a sprite, so callers cast the result to learn which kind of table they
        // got.
        for (lace::Node* c : ceremony()->getChildren())
            if (auto* s = dynamic_cast<lace::Sprite*>(c); s && s->getPictureName() == picture)
                return s;
        return nullptr;
    }
    // In child order, which the layout test relies on to pair each entry with its picture and z
    // order. The camera button's sparkles are not among them, since they hang below that button
    // and not directly below the ceremony. The result is a copy, so a caller may remove the nodes
    // while walking it.
    std::vector<lace::ParticleSystem*> petals() const {
        std::vector<lace::ParticleSystem*> v;
        for (lace::Node* c : ceremony()->getChildren())
            if (auto* p = dynamic_cast<lace::ParticleSystem*>(c)) v.push_back(p);
        return v;
    }
    // The ceremony's favorites, and the album copies beside them.
    std::vector<std::string> stored() const { return filesUnder(storageDir()); }
};

// The child's exit status for "this machine offers no way to do it", kept apart from 0 for a pass
// so that the parent can skip instead of fail.
constexpr int kCannotMakeReadOnly = 77;

// One row of an expected layout. The position is in the coordinates of the node's parent, so rows
// for the UI layer count from that layer's corner and not from the scene's. A tag of -1 is
// expected on nodes that are not looked up by tag, such as a plain table.
struct Placed {
    const char* what;
    lace::Node* node;
    Vec2 at;
    int z;
    int tag;
};

// A missing node ends this function at its row: the rows after it go unchecked, while the calling
// test carries on. A caller that uses a node afterwards needs its own null check.
void expectPlaced(const std::vector<Placed>& table) {
    for (const Placed& p : table) {
        SCOPED_TRACE(p.what);
        ASSERT_NE(p.node, nullptr);
        EXPECT_NEAR(p.node->getPositionX(), p.at.x, 1e-3);
        EXPECT_NEAR(p.node->getPositionY(), p.at.y, 1e-3);
        EXPECT_EQ(p.node->getLocalZOrder(), p.z);
        EXPECT_EQ(p.node->getTag(), p.tag);
    }
}

}  // namespace

TEST_P(CeremonyTest, WithoutACakeOrACardTheTablesOfferToMakeThem) {
    // The figures come first: the ceremony stands them up from the pictures stored here.
    makeCouple();
    openCeremony();
    // The test sets none of these itself, so they show what opening the ceremony does: the flag,
    // the step that later screens read to come back here, and the thumbnail scale that the
    // favorites test computes with.
    EXPECT_TRUE(GameData::getGameData("share_key"));
    EXPECT_EQ(GameData::getGameStep(), GameStep::Married);
    EXPECT_FLOAT_EQ(Favorites::getInstance().getThumbScale(), 0.27f);
    // The cast to AlphaButton is part of the check. The same picture is a plain sprite when the
    // cake or card exists, so a null here means the table does not offer to make one.
    auto* cakeTable = dynamic_cast<AlphaButton*>(childWithPicture("table1.png"));
    auto* cardTable = dynamic_cast<AlphaButton*>(childWithPicture("table2.png"));
    ASSERT_NE(cakeTable, nullptr);
    ASSERT_NE(cardTable, nullptr);
    lace::Sprite* groom = childWithPicture(dataDir() + "/manCache.png");
    lace::Sprite* bride = childWithPicture(dataDir() + "/womanCache.png");
    // The columns are name, node, place, z order and tag. The bride at z 3 stands in front of the
    // groom at z 2, and the tables lie behind both at 0.
    std::vector<Placed> table = {
        {"cake table", cakeTable, VisibleRect::getRealPoint(648, 462, false, false, false, true),
         0, 12},
        {"card table", cardTable, VisibleRect::getRealPoint(100, 462, false, false, true), 0, 13},
        {"groom", groom, VisibleRect::getRealPoint(454, 430), 2, -1},
        {"bride", bride, VisibleRect::getRealPoint(334, 350), 3, -1},
    };
    auto falling = petals();
    ASSERT_EQ(falling.size(), 3u);
    // The index counts from 0 but pictures and z orders count from 1: entry 0 is hb1.png at z 1,
    // entry 2 is hb3.png at z 3. So one petal layer falls behind the groom and another is level
    // with the bride.
    for (int n = 0; n < 3; ++n) {
        table.push_back(
            {"petals", falling[n], VisibleRect::getRealPoint(384, 1024, true), n + 1, -1});
        EXPECT_EQ(std::filesystem::path(falling[n]->getTexture()->getFilePath()).filename(),
                  "hb" + std::to_string(n + 1) + ".png");
    }
    expectPlaced(table);
    EXPECT_EQ(button(CeremonyLayer::kCake), nullptr);
    EXPECT_EQ(button(CeremonyLayer::kCard), nullptr);
    // Her head is back on her picture.
    EXPECT_EQ(bride->getChildrenCount(), 2u);

    // The host's background and the ceremony's music, once.
    ASSERT_NE(host->getBgSprite(), nullptr);
    // Only the file name is compared, as the folder before it depends on where the asset pack
    // lies.
    EXPECT_EQ(std::filesystem::path(host->getBgSprite()->getTexture()->getFilePath()).filename(),
              "weddingbk.jpg");
    EXPECT_EQ(lastMusic(), "bg_marry_Tolvane.mp3");
    // With the list emptied, making the ceremony current a second time must add no sound: its
    // track is already playing and must not start over.
    sounds.clear();
    ceremony()->becomeCurrent();
    EXPECT_TRUE(sounds.empty());
}

TEST_P(CeremonyTest, TheStoredCakeAndCardStandOnPlainTables) {
    makeCouple();
    storeCakeAndCard();
    openCeremony();
    lace::Sprite* cakeTable = childWithPicture("table1.png");
    lace::Sprite* cardTable = childWithPicture("table2.png");
    ASSERT_NE(cakeTable, nullptr);
    // A null cast is the wanted result here: these tables are plain sprites, so a tap on one
    // cannot ask for something that already exists.
    EXPECT_EQ(dynamic_cast<Button*>(cakeTable), nullptr);
    EXPECT_EQ(dynamic_cast<Button*>(cardTable), nullptr);
    Button* cake = button(CeremonyLayer::kCake);
    Button* card = button(CeremonyLayer::kCard);
    // The plain tables carry tag -1 where the asking ones carry 12 and 13. The cake and card lie
    // one z step above their tables, with the tags 14 and 15 by which the ceremony finds them.
    expectPlaced({
        {"cake table", cakeTable, VisibleRect::getRealPoint(648, 462, false, false, false, true),
         0, -1},
        {"card table", cardTable, VisibleRect::getRealPoint(100, 462, false, false, true), 0, -1},
        {"cake", cake, VisibleRect::getRealPoint(664, 687), 1, 14},
        {"card", card, VisibleRect::getRealPoint(114, 632), 1, 15},
    });
    // On the tables both are shrunk; the zoom later brings them to scale 1, and closing it must
    // restore exactly these values.
    EXPECT_FLOAT_EQ(cake->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(card->getScale(), 0.25f);
    EXPECT_EQ(cake->getPictureName(), dataDir() + "/cakeCache.png");
    h().wait(1.0);  // the petals on their way
    shot("ceremony");
}

// Each table offers to make its own cake or card when that one is missing, whatever the
// other: a button that asks, else a plain table under what was made.
TEST_P(CeremonyTest, EachTableOffersOnlyWhatIsMissingOnIt) {
    struct Case {
        bool cake, card;
    };
    // All four pairs run, so a table that looked at the other one's cake or card would be caught
    // in one of the two mixed cases.
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true},
                          Case{false, false}}) {
        SCOPED_TRACE(std::string(c.cake ? "cake" : "no cake") + ", " + (c.card ? "card" : "no card"));
        // Each round must start without the files of the last one. Going from cake and card to
        // cake alone, a leftover cardCache.png would fail the check in storeCakeAndCard that the
        // card file is absent. Removing a file that is not there is no error.
        GameData::clearData();
        std::filesystem::remove(dataDir() + "/cakeCache.png");
        std::filesystem::remove(dataDir() + "/cardCache.png");
        makeCouple();
        storeCakeAndCard(c.cake, c.card);
        openCeremony();
        struct Table {
            const char* picture;
            bool made;
            const char* asks;
            CeremonyLayer::Tag tag, madeTag;
        };
        // Each row pairs a table with its question, the tag it has while asking and the tag of
        // what stands on it once made.
        for (const Table& t : {Table{"table1.png", c.cake, "Do you want to make a cake",
                                     CeremonyLayer::kCakeTable, CeremonyLayer::kCake},
                               Table{"table2.png", c.card, "Dos you want to make a card",
                                     CeremonyLayer::kCardTable, CeremonyLayer::kCard}}) {
            SCOPED_TRACE(t.picture);
            gametest::SceneDump d(h());
            const gametest::Json* table = d.picture(t.picture);
            ASSERT_NE(table, nullptr);
            EXPECT_EQ((*table)["enabled"].boolean, !t.made);  // plain sprites have no "enabled"
            EXPECT_EQ(d.all([&](const gametest::Json& n) {
                           // The tag is counted over the whole dump, so a second cake or card
                           // anywhere in the scene fails as well as a missing one.
                           return n["tag"].number == static_cast<int>(t.madeTag);
                       }).size(),
                      t.made ? 1u : 0u);
            if (t.made) continue;
            press(button(t.tag));
            h().wait(0.3);
            gametest::SceneDump asked(h());
            EXPECT_EQ(asked.all([&](const gametest::Json& n) { return n["text"].text == t.asks; })
                          .size(),
                      1u);
            // Answers no, which closes the dialog and keeps the ceremony current, so the next
            // table can be pressed.
            answer(1);
        }
    }
}

// A tapped cake grows to 1.3 times its size in the middle of the screen, then settles at its
// own size there; a card, which fills its picture, grows only until it shows 94% of the
// visible width (past the phone's sides at 1.3), and settles at its own size, which fits.
TEST_P(CeremonyTest, AZoomedCakeOrCardPeaksInTheMiddleWithinTheSides) {
    makeCouple();
    storeCakeAndCard();
    openCeremony();
    const float visibleWidth = lace::Director::getInstance()->getVisibleSize().width;
    for (int tag : {CeremonyLayer::kCake, CeremonyLayer::kCard}) {
        SCOPED_TRACE(tag);
        Button* zoomed = button(static_cast<CeremonyLayer::Tag>(tag));
        // The width of the part that is not transparent, not of the whole texture: a margin around
        // the card must not count towards the 94%.
        const float shown = zoomed->getTexture()->getAlphaBounds().size.width;
        // Waits, then reads scale and place from one dump, so that the three belong to the same
        // frame. It returns -1, which no expected scale equals, when the tag is not in the scene.
        auto scaleAt = [&](double seconds, float* x, float* y) {
            h().wait(seconds);
            gametest::SceneDump d(h());
            auto found = d.all([&](const gametest::Json& n) { return n["tag"].number == tag; });
            EXPECT_EQ(found.size(), 1u);
            if (found.empty()) return -1.0;
            *x = static_cast<float>((*found[0])["x"].number);
            *y = static_cast<float>((*found[0])["y"].number);
            return (*found[0])["scaleX"].number;
        };
        float x = 0, y = 0;
        press(zoomed);
        // For example, 717 units shown on a visible width of 768 give 0.94 * 768 / 717, about
        // 1.007, well below the cake's 1.3. A wider screen or a narrower card raises the peak, and
        // the next check stops the test from passing with a card too narrow to need the limit.
        const double peak = tag == CeremonyLayer::kCake ? 1.3 : 0.94 * visibleWidth / shown;
        if (tag == CeremonyLayer::kCard) {
            EXPECT_LT(peak, 1.3) << "the card fills its picture";
        }
        struct Sample {
            double after;  // seconds since the last sample
            double scale;
        };
        const Vec2 middle = VisibleRect::getRealPoint(384, 512);
        // The waits add up to about 0.8, 0.85 and 1.1 seconds after the press. Two equal samples
        // show that the peak is held for a moment, the third that the size has settled. The place
        // must be the middle in all three, so only the scale may still change after 0.8 seconds.
        for (const Sample& s : {Sample{0.8, peak}, Sample{0.05, peak}, Sample{0.25, 1.0}}) {
            EXPECT_NEAR(scaleAt(s.after, &x, &y), s.scale, 1e-4) << s.after;
            EXPECT_NEAR(x, middle.x, 1e-3);
            EXPECT_NEAR(y, middle.y, 1e-3);
        }
        // Closes the zoom and waits for the way back, since the card cannot be pressed while the
        // cake's overlay is up.
        h().tapScene(VisibleRect::getRealPoint(384, 100));
        h().wait(0.6);
    }
}

TEST_P(CeremonyTest, AFigureAloneStandsInTheMiddle) {
    struct Case {
        bool bride, groom;
        Vec2 brideAt, groomAt;
    };
    // Alone, a figure moves sideways only: the bride from 334 to 384 and the groom from 454 to
    // 384, each keeping the height it has in a couple. The empty points belong to the missing
    // figure and are never compared.
    for (const Case& c : {Case{true, false, {384, 350}, {}}, Case{false, true, {}, {384, 430}}}) {
        SCOPED_TRACE(c.bride ? "the bride" : "the groom");
        // Without this the bride stored in the first round would stand beside the groom in the
        // second.
        GameData::clearData();
        makeCouple(c.bride, c.groom);
        openCeremony();
        lace::Sprite* groom = childWithPicture(dataDir() + "/manCache.png");
        lace::Sprite* bride = childWithPicture(dataDir() + "/womanCache.png");
        EXPECT_EQ(bride != nullptr, c.bride);
        EXPECT_EQ(groom != nullptr, c.groom);
        lace::Sprite* alone = c.bride ? bride : groom;
        ASSERT_NE(alone, nullptr);
        const Vec2 at = c.bride ? c.brideAt : c.groomAt;
        EXPECT_EQ(alone->getPosition(), VisibleRect::getRealPoint(at.x, at.y));
    }
}

TEST_P(CeremonyTest, TheUILayerHoldsBackTheCameraAndTheSideMenu) {
    makeCouple();
    openCeremony();
    // The layer is as large as the visible area and starts at its origin, so the places below are
    // distances from the corner of what the player sees, whatever the frame cuts off.
    lace::Layer* ui = ceremony()->getUILayer();
    const lace::Size visible = lace::Director::getInstance()->getVisibleSize();
    EXPECT_EQ(ui->getLocalZOrder(), 800);
    EXPECT_EQ(ui->getContentSize(), visible);
    EXPECT_EQ(ui->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(ui->getPosition(), lace::Director::getInstance()->getVisibleOrigin());
    Button* back = button(CeremonyLayer::kBack);
    Button* camera = button(CeremonyLayer::kCamera);
    ItemList* list = ceremony()->getMenu();
    // The camera button is measured from the right edge and the menu from the top, so both follow
    // the screen's shape; the back button keeps a fixed distance from the lower left corner.
    expectPlaced({{"back", back, {65, 180}, 0, 10},
                  {"camera", camera, {visible.width - 75, 180}, 0, 11},
                  {"menu", list, {10, visible.height - 16}, 0, -1}});
    EXPECT_EQ(back->getPictureName(), "btn_back.png");
    EXPECT_EQ(camera->getPictureName(), "btn_camara@2x.png");
    ASSERT_EQ(camera->getChildrenCount(), 1u);
    auto* sparkles = dynamic_cast<lace::ParticleSystem*>(camera->getChildren().front());
    ASSERT_NE(sparkles, nullptr);
    EXPECT_EQ(sparkles->getPosition(),
              Vec2(camera->getContentSize().width / 2, camera->getContentSize().height / 2));
    EXPECT_EQ(std::filesystem::path(sparkles->getTexture()->getFilePath()).filename(),
              "addPlist.png");
    EXPECT_EQ(list->getViewSize(), lace::Size(357, 113));
    EXPECT_EQ(list->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(list->getDirection(), lace::ScrollView::Direction::HORIZONTAL);
    // As the menu cannot be scrolled, an entry outside its window could never be reached; the loop
    // below checks that all three fit.
    EXPECT_FALSE(list->isScrollEnabled());
    const char* pictures[] = {"btn_home.png", "btn_fav.png", "btn_download@2x.png"};
    // Starts far to the left so that the first entry passes. After that each entry must begin to
    // the right of where the one before it ends, which checks order and overlap together.
    float leftOf = -1e9f;
    for (int i = 0; i < 3; ++i) {
        Button* entry = menu(static_cast<CeremonyLayer::MenuIndex>(i));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->getPictureName(), pictures[i]);
        // Index 0 on the left, every entry inside the menu's window.
        const lace::Rect box = entry->getBoundingBox();
        EXPECT_GT(box.getMinX(), leftOf);
        leftOf = box.getMaxX();
        EXPECT_GE(box.getMinX(), 0);
        EXPECT_LE(box.getMaxX(), 357);
    }
}

// The picture is the visible area as it shows, but without the buttons of the UI layer and
// without an open dialog.
TEST_P(CeremonyTest, TheSavedPictureIsTheVisibleAreaWithoutTheUIOrADialog) {
    makeCouple();
    storeCakeAndCard();
    openCeremony();
    CeremonyLayer* share = ceremony();
    // The petals fall on between two pictures, and so does the wedding's finale: they are not
    // what is compared here.
    for (lace::ParticleSystem* p : petals())
        p->removeFromParent();
    // The loop is left right after the removal, because removing a child changes the list being
    // walked.
    for (lace::Node* c : share->getChildren())
        if (dynamic_cast<Finale*>(c)) {
            c->removeFromParent();
            break;
        }
    const lace::Size visible = lace::Director::getInstance()->getVisibleSize();
    // newImage hands over a new image, and adopt takes it without adding a reference, so it is
    // released at the end of the test.
    lace::RefPtr<lace::Image> plain = lace::adopt(share->getImage()->newImage());
    // One pixel for each scene unit, whatever the frame's own resolution; a fraction of a unit is
    // cut off.
    EXPECT_EQ(plain->getWidth(), static_cast<int>(visible.width));
    EXPECT_EQ(plain->getHeight(), static_cast<int>(visible.height));
    // Taking the picture must leave the screen as it was: the buttons still visible and the
    // ceremony not moved.
    EXPECT_TRUE(share->getUILayer()->isVisible());
    EXPECT_EQ(share->getPosition(), Vec2(0, 0));

    // A dialog open over the ceremony changes nothing in the picture.
    press(menu(CeremonyLayer::kMenuFavorite));
    h().wait(0.3);
    ASSERT_NE(dialog(), nullptr);
    // An exact match can be asked for because the petals and the finale are gone, so nothing that
    // moves is left between the two pictures.
    lace::RefPtr<lace::Image> withDialog = lace::adopt(share->getImage()->newImage());
    EXPECT_TRUE(lace::test::imagesMatch(withDialog.get(), plain.get(),
                                        lace::test::Tolerance::exact(), "ceremony_with_dialog"));
    answer(1);

    // Nor do the buttons: without them the picture is the same.
    share->getUILayer()->removeAllChildren();
    lace::RefPtr<lace::Image> bare = lace::adopt(share->getImage()->newImage());
    EXPECT_TRUE(lace::test::imagesMatch(bare.get(), plain.get(), lace::test::Tolerance::exact(),
                                        "ceremony_without_ui"));

    // And it is what the screen shows, point for point.
    lace::RefPtr<lace::Image> screen = h().screenshot();
    const Vec2 origin = lace::Director::getInstance()->getVisibleOrigin();
    // The grid leaves out the borders and has 19 * 11 = 209 points, of which 209 / 20 = 10 may
    // differ. Some room is needed because the screenshot has the frame's resolution and the
    // picture the scene's, so a point on an edge can fall on either side of it.
    int off = 0, samples = 0;
    for (int j = 1; j < 20; ++j) {
        for (int i = 1; i < 12; ++i) {
            const Vec2 scene = origin + Vec2(visible.width * i / 12, visible.height * j / 20);
            const Vec2 px = toPixels(scene);
            const Vec2 inPicture = scene - origin;
            // Scene heights count from the bottom and image rows from the top. toPixels has
            // already turned the screen point round; the picture's row is turned in the next
            // statement, where scene height 0 becomes the last row.
            lace::Color4B a = gametest::pixelAt(screen.get(), (int)px.x, (int)px.y);
            lace::Color4B b = gametest::pixelAt(plain.get(), (int)inPicture.x,
                                                plain->getHeight() - 1 - (int)inPicture.y);
            // A point is off when any of red, green or blue differs by more than 24; alpha is not
            // compared.
            off += gametest::colourDistance(a, b) > 24;
            ++samples;
        }
    }
    EXPECT_LE(off, samples / 20) << off << " of " << samples << " points differ";
}

TEST_P(CeremonyTest, AZoomedCakeIgnoresTapsUntilItHasArrivedThenGoesBack) {
    makeCouple();
    storeCakeAndCard();
    openCeremony();
    Button* cake = button(CeremonyLayer::kCake);
    // Kept before the press, as the zoom moves the button itself and not a copy of it.
    const Vec2 home = cake->getPosition();
    press(cake);
    auto* overlay = dynamic_cast<EventLayer*>(ceremony()->getChildByTag(16));
    ASSERT_NE(overlay, nullptr);
    // The z orders do the work: the overlay at 801 lies above the UI layer at 800 and so covers
    // back, camera and menu, while the cake at 802 stays above the overlay's shade.
    EXPECT_EQ(overlay->getLocalZOrder(), 801);
    EXPECT_EQ(overlay->getOpacity(), 180);
    EXPECT_EQ(cake->getLocalZOrder(), 802);
    EXPECT_FALSE(cake->isEnable());
    EXPECT_FALSE(ceremony()->isZoomReady());

    // The tap comes well before the zoom has arrived. That the overlay is still there 0.8 seconds
    // later proves that the tap was ignored and not merely delayed.
    h().wait(0.4);
    h().tapScene(VisibleRect::getRealPoint(100, 900));  // during the zoom-in: nothing
    h().wait(0.8);
    EXPECT_TRUE(ceremony()->isZoomReady());
    EXPECT_EQ(cake->getPosition(), VisibleRect::getRealPoint(384, 512));
    EXPECT_FLOAT_EQ(cake->getScale(), 1.0f);
    EXPECT_NE(ceremony()->getChildByTag(16), nullptr);
    shot("ceremony_zoomed_cake");

    // The back button lies under the overlay: the tap closes the zoom and nothing else.
    h().tapScene(button(CeremonyLayer::kBack)->convertToWorldSpace(Vec2(40, 40)));
    EXPECT_NE(ceremony(), nullptr);
    h().wait(0.6);
    EXPECT_EQ(ceremony()->getChildByTag(16), nullptr);
    // Everything the zoom changed must be undone: place, scale, z order and the button's own
    // enabling. One left behind would show on the table or block the next press.
    EXPECT_EQ(cake->getPosition(), home);
    EXPECT_FLOAT_EQ(cake->getScale(), 0.5f);
    EXPECT_EQ(cake->getLocalZOrder(), 1);
    EXPECT_TRUE(cake->isEnable());

    // The card zooms as well, and the cake again after it.
    press(button(CeremonyLayer::kCard));
    h().wait(1.2);
    EXPECT_EQ(button(CeremonyLayer::kCard)->getPosition(), VisibleRect::getRealPoint(384, 512));
    h().tapScene(VisibleRect::getRealPoint(384, 100));
    h().wait(0.6);
    // A second press on the same cake shows that its first trip left it able to zoom again.
    press(cake);
    EXPECT_NE(ceremony()->getChildByTag(16), nullptr);
}

TEST_P(CeremonyTest, BackButtonAndBackKeyBothReturnToTheMapWithItsMusic) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        GameData::clearData();
        makeCouple();
        openCeremony();
        // Emptied after opening, so that the ceremony's own track cannot be taken for the map's,
        // and the sound of leaving in the first round is not counted in the second.
        sounds.clear();
        if (key) {
            h().keyBack();
        } else {
            press(button(CeremonyLayer::kBack));
        }
        h().step();
        EXPECT_NE(current<MapLayer>(), nullptr);
        EXPECT_EQ(GameData::getGameStep(), GameStep::NewGame);
        EXPECT_EQ(lastMusic(), "bg_JAMJ015.mp3");
        EXPECT_EQ(countSounds("effect.play previous.mp3"), 1);
        // Leaving asks nothing, by the button or by the key.
        EXPECT_EQ(dialog(), nullptr);
    }
}

// Leaving, the ceremony says so once in its own words, not in the decoration screens'.
TEST_P(CeremonyTest, TheCeremonySaysGoodbyeOnceInItsOwnWords) {
    makeCouple();
    openCeremony();
    // The recorder goes up after the ceremony has opened, so its counts cover the leaving.
    gametest::LogRecorder log;
    h().keyBack();
    h().step(3);
    ASSERT_NE(current<MapLayer>(), nullptr);
    EXPECT_EQ(log.count("ceremony release"), 1);
    EXPECT_EQ(log.count("decoration release"), 0);
}

TEST_P(CeremonyTest, EveryDialogWithItsTextAndButtons) {
    makeCouple();
    openCeremony();
    struct Case {
        const char* what;
        // A function and not a pointer: the button is looked up when its turn comes, in the
        // ceremony as it stands then.
        std::function<Button*()> opener;
        const char* text;
        int tag;
    };
    const Case cases[] = {
        {"start over", [&] { return menu(CeremonyLayer::kMenuHome); },
         "Do you want to start over with a new Orvanta?", 1},
        {"favorites", [&] { return menu(CeremonyLayer::kMenuFavorite); },
         "Do you want to save this picture to your favorites?", 2},
        {"album", [&] { return menu(CeremonyLayer::kMenuAlbum); },
         "Do you want to save this picture to your album?", 3},
        {"make a cake", [&] { return button(CeremonyLayer::kCakeTable); },
         "Do you want to make a cake", 4},
        {"make a card", [&] { return button(CeremonyLayer::kCardTable); },
         "Dos you want to make a card", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        press(c.opener());
        h().wait(0.3);
        Dialog* d = dialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(textOf(d), c.text);
        EXPECT_EQ(d->getTag(), c.tag);
        EXPECT_EQ(d->getBtnYes()->getPictureName(), "btn_yes@2x.png");
        // Checked before use, since the message dialogs after a save have no second button.
        ASSERT_NE(d->getBtnNo(), nullptr);
        EXPECT_EQ(d->getBtnNo()->getPictureName(), "btn_no@2x.png");
        // No changes nothing.
        answer(1);
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_NE(ceremony(), nullptr);
        // Checked after each answer, so a save that ran despite a no is reported under the entry
        // that caused it.
        EXPECT_TRUE(stored().empty());
    }
}

TEST_P(CeremonyTest, YesSavesToTheFavoritesAndToTheAlbum) {
    makeCouple();
    storeCakeAndCard();
    openCeremony();
    press(menu(CeremonyLayer::kMenuFavorite));
    answer(0);
    // Saving may hold back input while it works; if it stayed off, the player could not even close
    // the message that follows.
    EXPECT_TRUE(inputOn());
    // answer() waits for the question to close, so the dialog found now is the second one, with
    // the result. Its only button is reached through getBtnYes, which is why answer(0) also closes
    // it.
    Dialog* done = dialog();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(textOf(done), "Your picture has been added to your favorites");
    EXPECT_EQ(done->getBtnYes()->getPictureName(), "ui02_btn_ok.png");
    EXPECT_EQ(done->getBtnNo(), nullptr);
    answer(0);
    // Two files, the picture and its thumbnail. filesUnder sorts them, and the picture comes
    // before the thumbnail, as the reads of entries 0 and 1 expect.
    auto files = stored();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].rfind("Orvanta/fav/", 0), 0u);
    lace::RefPtr<lace::Image> saved = lace::adopt(new lace::Image());
    ASSERT_TRUE(saved->initWithImageFile(storageDir() + "/" + files[0]));
    const lace::Size visible = lace::Director::getInstance()->getVisibleSize();
    EXPECT_EQ(saved->getWidth(), static_cast<int>(visible.width));
    EXPECT_EQ(saved->getHeight(), static_cast<int>(visible.height));
    std::filesystem::copy_file(
        storageDir() + "/" + files[0],
        lace::test::testOutputDir() + "/favorite_ceremony_" + frameName() + ".png",
        std::filesystem::copy_options::overwrite_existing);
    lace::RefPtr<lace::Image> thumb = lace::adopt(new lace::Image());
    ASSERT_TRUE(thumb->initWithImageFile(storageDir() + "/" + files[1]));
    // Both steps cut off the fraction: a visible width of 768 gives 768 * 0.27 = 207.36, so 207
    // pixels.
    EXPECT_EQ(thumb->getWidth(), static_cast<int>(static_cast<int>(visible.width) * 0.27f));

    press(menu(CeremonyLayer::kMenuAlbum));
    answer(0);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(textOf(dialog()), "Your Orvanta picture has been added to your album");
    answer(0);
    files = stored();
    // The album copy adds one file and no thumbnail. It now sorts to the front, which moves the
    // favorite and its thumbnail to entries 1 and 2.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].substr(files[0].size() - 4), ".jpg");
    // The first slash must come right after the top folder's name, at index 7, so the file lies in
    // that folder and not in another whose name merely begins alike.
    EXPECT_EQ(files[0].find('/'), std::string("Orvanta").size());
}

TEST_P(CeremonyTest, YesStartsOverOrMakesTheMissingCakeOrCard) {
    for (CeremonyLayer::Tag table : {CeremonyLayer::kCakeTable, CeremonyLayer::kCardTable}) {
        SCOPED_TRACE(table);
        // Each round starts over from a new couple, because the answer before it has left the
        // ceremony for another screen.
        GameData::clearData();
        makeCouple();
        openCeremony();
        press(button(table));
        answer(0);
        // At once, and marked as opened from here (step 6), so that it comes back here.
        if (table == CeremonyLayer::kCakeTable) {
            EXPECT_NE(current<CakeLayer>(), nullptr);
        } else {
            EXPECT_NE(current<CardsLayer>(), nullptr);
        }
        EXPECT_EQ(GameData::getGameStep(), GameStep::Married);
    }
    GameData::clearData();
    makeCouple();
    openCeremony();
    press(menu(CeremonyLayer::kMenuHome));
    answer(0);
    // The new scene takes over on the next step; until then the running scene can still be the
    // ceremony's.
    h().step();
    lace::Scene* running = lace::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    bool menuShown = false;
    for (lace::Node* c : running->getChildren())
        menuShown = menuShown || dynamic_cast<MainMenuLayer*>(c) != nullptr;
    EXPECT_TRUE(menuShown);
    EXPECT_EQ(lastMusic(), "bg_JAMJ015.mp3");
    // Starting over must also remove the stored figures, or the next wedding would begin with the
    // last couple.
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "/womanCache.png"));
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "/manCache.png"));
}

TEST_P(CeremonyTest, TheCameraButtonOpensTheCameraAndTheBooth) {
    makeCouple();
    openCeremony();
    // Put up before the press, as the messages are logged while it is handled.
    gametest::LogRecorder log;
    press(button(CeremonyLayer::kCamera));
    EXPECT_TRUE(log.has("from jni: JNI: open method exit!"));
    EXPECT_TRUE(log.has("host: openCamera"));
    EXPECT_NE(current<PhotoBoothLayer>(), nullptr);
}

// A full storage: both saves fail with the same message, and the favorites and album
// copies from before are as they were.
TEST_P(CeremonyTest, SavesOnAFullStorageFailAndKeepWhatWasThere) {
    makeCouple();
    openCeremony();
    press(menu(CeremonyLayer::kMenuFavorite));
    // The first answer says yes and the second closes the message that reports success. With the
    // album save after it, this leaves three files for the failing saves to endanger.
    answer(0);
    answer(0);
    press(menu(CeremonyLayer::kMenuAlbum));
    answer(0);
    answer(0);
    const auto before = stored();
    ASSERT_EQ(before.size(), 3u);
    // The bytes are kept as well as the names, because a failed save could cut an old file short
    // without changing the list.
    std::map<std::string, std::string> contents;
    for (const auto& f : before)
        contents[f] = lace::FileUtils::getInstance()->getStringFromFile(storageDir() + "/" + f);

    for (CeremonyLayer::MenuIndex entry : {CeremonyLayer::kMenuFavorite, CeremonyLayer::kMenuAlbum}) {
        SCOPED_TRACE(entry);
        h().step(2);  // a new millisecond
        press(menu(entry));
        h().wait(0.3);
        // The limit surrounds the answer only. A write past 4096 bytes then fails while a smaller
        // file still fits, so a save can get as far as creating its file. The comparison with the
        // earlier list below shows that no such beginning is left behind.
        withFullStorage(4096, [&] { answer(0); });
        EXPECT_TRUE(inputOn());
        EXPECT_EQ(textOf(dialog()),
                  "Pictrue was unable to be saved. Please check your device storage and try again");
        answer(0);
        EXPECT_EQ(stored(), before);
        for (const auto& [f, bytes] : contents)
            EXPECT_EQ(lace::FileUtils::getInstance()->getStringFromFile(storageDir() + "/" + f),
                      bytes)
                << f;
        EXPECT_NE(ceremony(), nullptr);
    }
}

// A read-only storage (a read-only mount in a namespace of the test's own): the same.
TEST_P(CeremonyTest, SavesOnAReadOnlyStorageFailAndKeepWhatWasThere) {
    const char* child = gametest::childEnv("ORVANTA_READ_ONLY_STORAGE");
    // The test runs twice: the first process only starts a second one with the variable set, and
    // that one makes its storage read-only in SetUp and does the checking. The namespace and the
    // mount thus end with the child and never touch the tests after it.
    if (!child) {
        // The full name carries the parameter's part too, so the child runs this one test on the
        // same frame.
        std::string name =
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
        name += ".";
        name += ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const int status = gametest::runTestInChild(name, {{"ORVANTA_READ_ONLY_STORAGE", "1"}});
        if (status == kCannotMakeReadOnly) GTEST_SKIP() << "no read-only storage can be made here";
        EXPECT_EQ(status, 0);
        return;
    }
    if (!readOnly) {
        std::fprintf(stderr, "no read-only storage can be made here: %s\n", readOnlyWhy.c_str());
        // Ends the process at once, so that this status reaches the parent instead of the test
        // framework's own result. The reason is already out, as stderr is not buffered.
        std::_Exit(kCannotMakeReadOnly);
    }
    // This still works, because the couple is written under dataDir(), beside the read-only
    // storage and not inside it.
    makeCouple();
    openCeremony();
    const auto before = stored();
    ASSERT_EQ(before.size(), 2u);
    for (CeremonyLayer::MenuIndex entry : {CeremonyLayer::kMenuFavorite, CeremonyLayer::kMenuAlbum}) {
        SCOPED_TRACE(entry);
        press(menu(entry));
        answer(0);
        EXPECT_EQ(textOf(dialog()),
                  "Pictrue was unable to be saved. Please check your device storage and try again");
        answer(0);
        // Neither the favorite nor the album copy may leave anything new, and the list still
        // begins with the favorite written in SetUp, whose text is checked next.
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(lace::FileUtils::getInstance()->getStringFromFile(storageDir() + "/" + before[0]),
                  "an earlier favorite");
    }
}

// A data folder that takes no more (full): the cake, the card and the bride the player made
// are what the ceremony shows, not the older files still there, and the player is told
// once, as the save dialog tells it; the game goes on.
TEST_P(CeremonyTest, AFullDataFolderKeepsWhatWasMadeOnScreenAndSaysSoOnce) {
    makeCouple();
    storeCakeAndCard();
    openCeremony();
    const std::string data = lace::FileUtils::getInstance()->getWritablePath();
    // Gives an empty string when the file cannot be opened, hence the check that the old cake is
    // not empty: otherwise two missing files would compare as equal further down.
    auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const std::string oldCake = bytesOf(data + "cakeCache.png");
    ASSERT_FALSE(oldCake.empty());
    // Makes a picture of one flat colour by clearing alone, so that any pixel inside it tells
    // which cake is shown. The channels are divided by 255 because the clear takes values from 0
    // to 1.
    auto plain = [](int w, int h, lace::Color4B c) {
        lace::RenderTexture* rt = lace::RenderTexture::create(w, h);
        rt->beginWithClear(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
        rt->end();
        return rt;
    };
    gametest::LogRecorder log;
    // With a limit of 0 a file can still be created or emptied, but not one byte can be written. A
    // save that opened the old file for writing would therefore leave it empty, which the
    // comparison with oldCake would show.
    withFullStorage(0, [&] {
        GameData::setCakePicture(plain(300, 400, {20, 180, 60, 255}));
        GameData::setCardPicture(plain(717, 624, {30, 60, 200, 255}));
    });
    EXPECT_TRUE(log.has("GameData: cannot write cakeCache.png"));
    EXPECT_TRUE(log.has("GameData: cannot write cardCache.png"));
    int dialogs = 0;
    // Counted by hand, as dialog() returns the first one it finds and would hide a second. Two
    // writes have failed by now, and the player must see one message for both.
    for (lace::Node* c : host->getChildren())
        dialogs += dynamic_cast<Dialog*>(c) != nullptr;
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(textOf(dialog()),
              "Pictrue was unable to be saved. Please check your device storage and try again");
    EXPECT_EQ(bytesOf(data + "cakeCache.png"), oldCake);  // the old file, whole
    answer(0);

    // The next screens read what was made: the ceremony opened again shows the new cake.
    openCeremony();
    Button* cake = GameData::getCakePicture();
    ASSERT_NE(cake, nullptr);
    // Size and colour were chosen in this test, so together they tell the new cake from the one
    // still in the file.
    EXPECT_EQ(cake->getTexture()->getContentSize(), lace::Size(300, 400));
    lace::RefPtr<lace::Image> pixels = lace::adopt(cake->getTexture()->newImage());
    ASSERT_TRUE(pixels);
    // The middle of the picture, row 200 and column 150 of 300, at four bytes a pixel: (200 * 300
    // + 150) * 4 = byte 240600.
    const unsigned char* p = pixels->getData() + (size_t(200) * 300 + 150) * 4;
    EXPECT_EQ(lace::Color4B(p[0], p[1], p[2], p[3]), lace::Color4B(20, 180, 60, 255));
    Button* card = GameData::getCardPicture();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getTexture()->getContentSize(), lace::Size(717, 624));
    // A purge at a step swap keeps them.
    lace::TextureCache::getInstance()->removeUnusedTextures();
    // With the write refused, the file holds only the old cake. Had the purge dropped the new
    // texture, the new cake could not be loaded again.
    EXPECT_EQ(GameData::getCakePicture()->getTexture()->getContentSize(), lace::Size(300, 400));
}

GAMETEST_ON_PHONE_AND_TABLET(CeremonyTest);

// On every shape a phone or tablet has: the back and camera buttons and the menu lie inside the
// visible area and over neither table, neither stored cake nor card, nor the bride or the
// groom, with and without a cake and a card; the zoomed card stays inside the sides all the
// way, its overshoot included.
class CeremonyOnEveryShape : public CeremonyTest {};

TEST_P(CeremonyOnEveryShape, TheButtonsCoverNothingTheyShouldNotAndTheZoomStaysInside) {
    const lace::Rect visible = gametest::SceneDump::visibleArea();
    // Inside this loop the name hides the stored() helper, so the list of files cannot be read
    // here.
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "with a cake and a card" : "with the empty tables");
        GameData::clearData();
        makeCouple();
        if (stored) storeCakeAndCard();
        openCeremony();
        std::vector<std::pair<std::string, lace::Sprite*>> buttons = {
            {"back", button(CeremonyLayer::kBack)}, {"camera", button(CeremonyLayer::kCamera)}};
        for (int i = 0; i < 3; ++i)
            buttons.push_back({"menu " + std::to_string(i),
                               menu(static_cast<CeremonyLayer::MenuIndex>(i))});
        // These must exist in both rounds; the cake and the card join only when they were stored,
        // as their buttons are null otherwise.
        std::vector<std::pair<std::string, lace::Sprite*>> covered = {
            {"the cake table", childWithPicture("table1.png")},
            {"the card table", childWithPicture("table2.png")},
            {"the bride", childWithPicture(dataDir() + "/womanCache.png")},
            {"the groom", childWithPicture(dataDir() + "/manCache.png")}};
        if (stored) {
            covered.push_back({"the cake", button(CeremonyLayer::kCake)});
            covered.push_back({"the card", button(CeremonyLayer::kCard)});
        }
        for (const auto& [what, b] : buttons) {
            ASSERT_NE(b, nullptr) << what;
            // Compares what shows on the screen and not node positions, because the buttons and
            // the figures have different parents and their own coordinates would not match.
            const lace::Rect r = gametest::shownOnScreen(b);
            EXPECT_TRUE(gametest::SceneDump::inside(r, visible))
                << what << " " << gametest::SceneDump::text(r);
            for (const auto& [other, sprite] : covered) {
                ASSERT_NE(sprite, nullptr) << other;
                const lace::Rect o = gametest::shownOnScreen(sprite);
                EXPECT_FALSE(r.intersectsRect(o))
                    << what << " " << gametest::SceneDump::text(r) << " over " << other << " "
                    << gametest::SceneDump::text(o);
            }
        }
        if (stored) {
            Button* card = button(CeremonyLayer::kCard);
            press(card);
            float widest = 0;
            // Looks at every step of the zoom instead of a few moments, so an overshoot between
            // two samples cannot slip through. The check after the loop that the zoom is ready
            // makes sure that the steps covered the whole way.
            for (int frame = 0; frame < 72; ++frame) {
                h().step();
                const lace::Rect r = gametest::shownOnScreen(card);
                widest = std::max(widest, r.size.width);
                EXPECT_GE(r.getMinX(), visible.getMinX()) << "frame " << frame;
                EXPECT_LE(r.getMaxX(), visible.getMaxX()) << "frame " << frame;
            }
            EXPECT_TRUE(ceremony()->isZoomReady());
            // Without a lower bound, a card that never grew would pass the checks on the sides. At
            // its peak it may show up to 94% of the visible width, so 80% leaves room for the
            // narrower cases.
            EXPECT_GT(widest, 0.8f * visible.size.width) << "the card zooms to the sides";
        }
        // The second round ends with the card still zoomed, so the whole host is taken down. With
        // host null, ceremony() and dialog() answer null until openCeremony() sets a new one.
        host->removeFromParent();
        host = nullptr;
        h().step();
    }
}

// Only tests written for CeremonyOnEveryShape run here. Deriving from CeremonyTest passes on its
// helpers but not its tests, which keep their own list of frames.
GAMETEST_ON_EVERY_SHAPE(CeremonyOnEveryShape);
