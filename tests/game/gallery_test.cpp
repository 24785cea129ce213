// The favorites gallery from the main menu: the panel and its two-column grid of framed
// thumbnails, the large view and back, deletion with its question keeping every other
// favorite at its right place, closing by the button and by the back key.
#include <sys/resource.h>

#include <fstream>
#include <functional>

#include "GalleryLayer.h"
#include "Favorites.h"
#include "MainMenuLayer.h"
#include "ceremony_fixtures.h"
#include "scene_dump.h"
#include "framework/VisibleRect.h"
#include "widgets/FavoriteAdapter.h"
#include "widgets/GridView.h"

using lace::Vec2;

namespace {

class GalleryTest : public gametest::CeremonyFixture {
protected:
    // Favorites of the visible size, one plain colour each, saved as the ceremony saves them.
    void saveFavorites(const std::vector<lace::Color4B>& colours) {
        Favorites::getInstance().setThumbScale(0.27f);
        const lace::Size visible = lace::Director::getInstance()->getVisibleSize();
        for (const lace::Color4B& c : colours) {
            lace::RenderTexture* rt = lace::RenderTexture::create(static_cast<int>(visible.width),
                                                                  static_cast<int>(visible.height));
            rt->beginWithClear(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
            rt->end();
            ASSERT_TRUE(Favorites::getInstance().saveToFavorite(rt, "Orvanta"));
            h().step();  // the next millisecond's name
        }
    }
    // Copies of the one saved favorite and its thumbnail, named 500 + i for i in [from, to):
    // many favorites without saving each.
    void copyTheFavorite(int from, int to) {
        const std::string fav = Favorites::favoriteDir("Orvanta"),
                          thumbs = Favorites::thumbnailDir("Orvanta");
        std::string first;
        for (const auto& e : std::filesystem::directory_iterator(thumbs))
            first = e.path().filename().string();
        ASSERT_FALSE(first.empty());
        for (int i = from; i < to; ++i) {
            const std::string n = std::to_string(500 + i) + ".png";
            std::filesystem::copy_file(thumbs + "/" + first, thumbs + "/" + n);
            std::filesystem::copy_file(fav + "/" + first, fav + "/" + n);
        }
    }
    // The menu with its buttons, then its favorites button.
    void showMenu() {
        GameControl::getInstance().changeScene(MainMenuLayer::scene());
        h().wait(2.2);
        menu = nullptr;
        for (lace::Node* c : lace::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* m = dynamic_cast<MainMenuLayer*>(c)) menu = m;
        ASSERT_NE(menu, nullptr);
    }
    void openGallery() {
        showMenu();
        ASSERT_NE(menu, nullptr);
        press(menu->getButton(MainMenuLayer::kFavorite));
        ASSERT_NE(gallery(), nullptr);
    }
    GalleryLayer* gallery() const {
        if (!menu) return nullptr;
        for (lace::Node* c : menu->getChildren())
            if (auto* g = dynamic_cast<GalleryLayer*>(c)) return g;
        return nullptr;
    }
    // Grid item i (its tag is its index).
    Button* item(int i) const {
        for (const auto& b : gallery()->getGrid()->getButtons())
            if (b->getTag() == i) return b.get();
        return nullptr;
    }
    lace::Node* inFrame(int tag) const { return gallery()->getFrame()->getChildByTag(tag); }
    lace::Sprite* largePicture() const {
        lace::Node* large = inFrame(GalleryLayer::kLargeFrame);
        if (!large || large->getChildren().empty()) return nullptr;
        return dynamic_cast<lace::Sprite*>(large->getChildren().front());
    }
    Dialog* galleryDialog() const {
        for (lace::Node* c : gallery()->getChildren())
            if (auto* d = dynamic_cast<Dialog*>(c)) return d;
        return nullptr;
    }
    void answerGallery(int button) {
        h().wait(0.3);
        Dialog* d = galleryDialog();
        ASSERT_NE(d, nullptr);
        press(button == 0 ? d->getBtnYes() : d->getBtnNo());
        h().wait(0.3);
    }
    static std::string name(const std::string& path) {
        return std::filesystem::path(path).filename().string();
    }
    float H() const { return lace::Director::getInstance()->getVisibleSize().height; }

    MainMenuLayer* menu = nullptr;
    const std::vector<lace::Color4B> colours = {
        {220, 60, 60, 255}, {60, 200, 60, 255}, {60, 60, 220, 255}, {220, 200, 40, 255}};
};

}  // namespace

TEST_P(GalleryTest, TheMenuOpensTheGridOfFramedThumbnails) {
    saveFavorites(colours);
    openGallery();
    GalleryLayer* g = gallery();
    EXPECT_EQ(g->getLocalZOrder(), 4);
    EXPECT_EQ(g->getOpacity(), 125);
    EXPECT_EQ(g->getSelected(), -1);
    EXPECT_EQ(g->getViewerBlocker(), nullptr);
    lace::Sprite* frame = g->getFrame();
    EXPECT_EQ(frame->getPictureName(), "fav_frame.png");
    EXPECT_EQ(frame->getPosition(), VisibleRect::getRealPoint(384, 512));
    EXPECT_EQ(frame->getLocalZOrder(), 0);
    const lace::Size fs = frame->getContentSize();
    auto* close = dynamic_cast<Button*>(inFrame(GalleryLayer::kClose));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getPictureName(), "btn_close@2x.png");
    EXPECT_EQ(close->getPosition(), Vec2(fs.width - 20, fs.height - 50));
    EXPECT_EQ(close->getLocalZOrder(), 30);

    GridView* grid = g->getGrid();
    EXPECT_EQ(grid->getParent(), frame);
    EXPECT_EQ(grid->getViewSize(), lace::Size(498, 645));
    EXPECT_EQ(grid->getPosition(), Vec2(291.5f, 370.5f));
    EXPECT_EQ(grid->getCol(), 2);
    EXPECT_EQ(grid->getItemSize(), lace::Size(249, H() * 0.27f + 50));
    EXPECT_EQ(grid->getDirection(), lace::ScrollView::Direction::VERTICAL);

    // Position i of both lists is one favorite, and item i shows its thumbnail.
    const auto& pictures = g->getPictures();
    const auto& thumbnails = g->getThumbnails();
    ASSERT_EQ(pictures.size(), colours.size());
    ASSERT_EQ(grid->getButtons().size(), colours.size());
    for (int i = 0; i < static_cast<int>(pictures.size()); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(name(pictures[i]), name(thumbnails[i]));
        Button* cell = item(i);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getPictureName(), "icon_frame0_ipad.png");
        EXPECT_FLOAT_EQ(cell->getScaleY(), (H() * 0.27f + 50) / 327);
        ASSERT_EQ(cell->getChildrenCount(), 1u);
        auto* thumb = dynamic_cast<lace::Sprite*>(cell->getChildren().front());
        ASSERT_NE(thumb, nullptr);
        EXPECT_EQ(thumb->getTexture()->getFilePath(), thumbnails[i]);
        EXPECT_EQ(thumb->getPosition(),
                  Vec2(cell->getContentSize().width * 0.5f, cell->getContentSize().height * 0.52f));
        EXPECT_FLOAT_EQ(thumb->getScaleY() * cell->getScaleY(), 1.0f);  // not stretched
    }
    // Two columns from the top: 0 and 1 side by side, 2 under 0.
    EXPECT_EQ(item(0)->getPositionY(), item(1)->getPositionY());
    EXPECT_LT(item(0)->getPositionX(), item(1)->getPositionX());
    EXPECT_EQ(item(2)->getPositionX(), item(0)->getPositionX());
    EXPECT_GT(item(0)->getPositionY(), item(2)->getPositionY());

    // The menu under it takes no touch.
    sounds.clear();
    h().tapScene(menu->getButton(MainMenuLayer::kStart)->getPosition());
    EXPECT_EQ(countSounds("effect.play start.mp3"), 0);
}

TEST_P(GalleryTest, AFavoriteOpensLargeAndBackShowsTheGridUnchanged) {
    saveFavorites(colours);
    openGallery();
    GalleryLayer* g = gallery();
    const Vec2 firstAt = item(0)->getPosition();
    press(item(1));
    EXPECT_EQ(g->getSelected(), 1);
    EXPECT_EQ(g->getGrid()->getViewSize(), lace::Size(0, 0));
    EventLayer* blocker = g->getViewerBlocker();
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->getOpacity(), 0);
    EXPECT_EQ(blocker->getParent(), g->getFrame());
    EXPECT_EQ(blocker->getLocalZOrder(), 2);
    lace::Node* large = inFrame(GalleryLayer::kLargeFrame);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(static_cast<lace::Sprite*>(large)->getPictureName(), "frame0_ipad.png");
    const lace::Size fs = g->getFrame()->getContentSize();
    EXPECT_EQ(large->getPosition(), Vec2(fs.width / 2, fs.height / 2));
    EXPECT_EQ(large->getLocalZOrder(), 2);
    EXPECT_FLOAT_EQ(large->getScaleY(), (H() * 0.46f + 65) / 536);
    lace::Sprite* picture = largePicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getTexture()->getFilePath(), g->getPictures()[1]);
    EXPECT_FLOAT_EQ(picture->getScaleX(), 0.46f);
    EXPECT_FLOAT_EQ(picture->getScaleY() * large->getScaleY(), 0.46f);  // 0.46 both ways
    EXPECT_EQ(picture->getPosition(),
              Vec2(large->getContentSize().width * 0.5f, large->getContentSize().height * 0.515f));
    auto* back = dynamic_cast<Button*>(inFrame(GalleryLayer::kBackToGrid));
    auto* del = dynamic_cast<Button*>(inFrame(GalleryLayer::kDelete));
    ASSERT_TRUE(back && del);
    EXPECT_EQ(back->getPictureName(), "btn_favback.png");
    EXPECT_EQ(back->getPosition(), Vec2(145.75f, 80));
    EXPECT_EQ(del->getPictureName(), "btn_delete.png");
    EXPECT_EQ(del->getPosition(), Vec2(437, 80));
    EXPECT_EQ(back->getLocalZOrder(), 3);

    EXPECT_TRUE(blocker->isTouchEnable());
    press(back);
    EXPECT_FALSE(blocker->isTouchEnable());
    EXPECT_EQ(g->getGrid()->getViewSize(), lace::Size(498, 645));
    EXPECT_EQ(inFrame(GalleryLayer::kLargeFrame), nullptr);
    EXPECT_EQ(inFrame(GalleryLayer::kBackToGrid), nullptr);
    EXPECT_EQ(inFrame(GalleryLayer::kDelete), nullptr);
    EXPECT_EQ(g->getGrid()->getButtons().size(), colours.size());
    EXPECT_EQ(item(0)->getPosition(), firstAt);
    // The blocker made at the first opening is used again.
    press(item(2));
    EXPECT_EQ(g->getViewerBlocker(), blocker);
    EXPECT_EQ(largePicture()->getTexture()->getFilePath(), g->getPictures()[2]);
}

// The gallery's touches sound: opening it from the menu, a picture shown large, back to the
// grid.
TEST_P(GalleryTest, OpeningTheGalleryAndAPictureSound) {
    saveFavorites(colours);
    showMenu();
    ASSERT_NE(menu, nullptr);
    const struct {
        const char* touch;
        std::function<Button*()> button;
        const char* sound;
    } touches[] = {
        {"the menu's favorites", [this] { return menu->getButton(MainMenuLayer::kFavorite); },
         "effect.play gallery.mp3"},
        {"a thumbnail", [this] { return item(1); }, "effect.play gallery.mp3"},
        {"back to the grid",
         [this] { return dynamic_cast<Button*>(inFrame(GalleryLayer::kBackToGrid)); },
         "effect.play previous.mp3"},
    };
    for (const auto& t : touches) {
        SCOPED_TRACE(t.touch);
        Button* b = t.button();
        ASSERT_NE(b, nullptr);
        sounds.clear();
        press(b);
        EXPECT_EQ(countSounds(t.sound), 1);
    }
}

// Deleting keeps every other favorite where its thumbnail is: position i still opens the
// picture that belongs to thumbnail i. "No" keeps the large view.
TEST_P(GalleryTest, DeletingKeepsEveryOtherFavoriteAtItsPlace) {
    saveFavorites(colours);
    openGallery();
    GalleryLayer* g = gallery();
    press(item(1));
    press(dynamic_cast<Button*>(inFrame(GalleryLayer::kDelete)));
    h().wait(0.3);
    ASSERT_NE(galleryDialog(), nullptr);
    EXPECT_EQ(textOf(galleryDialog()), "Do you want to delete your picture?");
    answerGallery(1);
    EXPECT_NE(inFrame(GalleryLayer::kLargeFrame), nullptr);
    EXPECT_EQ(g->getPictures().size(), colours.size());

    const std::string gonePicture = g->getPictures()[1], goneThumb = g->getThumbnails()[1];
    sounds.clear();
    press(dynamic_cast<Button*>(inFrame(GalleryLayer::kDelete)));
    answerGallery(0);
    EXPECT_EQ(countSounds("effect.play delete.mp3"), 1);
    EXPECT_FALSE(std::filesystem::exists(gonePicture));
    EXPECT_FALSE(std::filesystem::exists(goneThumb));
    EXPECT_EQ(inFrame(GalleryLayer::kLargeFrame), nullptr);
    EXPECT_EQ(g->getGrid()->getViewSize(), lace::Size(498, 645));
    EXPECT_FALSE(g->getViewerBlocker()->isTouchEnable());
    ASSERT_EQ(g->getPictures().size(), colours.size() - 1);
    ASSERT_EQ(g->getGrid()->getButtons().size(), colours.size() - 1);
    for (int i = 0; i < static_cast<int>(g->getPictures().size()); ++i) {
        SCOPED_TRACE(i);
        auto* thumb = dynamic_cast<lace::Sprite*>(item(i)->getChildren().front());
        EXPECT_EQ(thumb->getTexture()->getFilePath(), g->getThumbnails()[i]);
        press(item(i));
        ASSERT_NE(largePicture(), nullptr);
        EXPECT_EQ(name(largePicture()->getTexture()->getFilePath()), name(g->getThumbnails()[i]));
        press(dynamic_cast<Button*>(inFrame(GalleryLayer::kBackToGrid)));
    }
    // Storage holds exactly what the gallery lists.
    EXPECT_EQ(filesUnder(storageDir() + "/Orvanta/fav").size(), 2 * (colours.size() - 1));
}

// A delete that fails (here the thumbnail's name has become a folder, as a read-only
// storage refuses it) is said in a dialog and changes nothing: no delete sound, the item
// stays and still opens, both files stay, and the trace row says the delete failed.
TEST_P(GalleryTest, ADeleteThatFailsIsSaidAndKeepsTheItem) {
    saveFavorites(colours);
    openGallery();
    GalleryLayer* g = gallery();
    const std::string picture = g->getPictures()[2], thumb = g->getThumbnails()[2];
    std::filesystem::remove(thumb);
    std::filesystem::create_directories(thumb + "/inside");
    ASSERT_TRUE(lace::Trace::open(storageDir() + "/../gallery_trace.jsonl"));
    press(item(2));
    sounds.clear();
    press(dynamic_cast<Button*>(inFrame(GalleryLayer::kDelete)));
    answerGallery(0);
    EXPECT_TRUE(lace::Trace::close());
    EXPECT_EQ(countSounds("effect.play delete.mp3"), 0);
    ASSERT_NE(galleryDialog(), nullptr);
    EXPECT_EQ(textOf(galleryDialog()),
              "Your picture could not be deleted. Please check your device storage and try again");
    EXPECT_EQ(g->getPictures().size(), colours.size());
    EXPECT_EQ(g->getGrid()->getButtons().size(), colours.size());
    EXPECT_TRUE(std::filesystem::exists(picture));
    std::ifstream in(storageDir() + "/../gallery_trace.jsonl");
    const std::string trace((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(trace.find("\"op\":\"delete\",\"dir\":\"storage\",\"path\":\"Orvanta/fav/thumbnail/" +
                         name(thumb) + "\",\"existed\":true,\"ok\":false"),
              std::string::npos)
        << trace;
    answerGallery(0);
    press(item(2));
    ASSERT_NE(largePicture(), nullptr);
    EXPECT_EQ(largePicture()->getTexture()->getFilePath(), picture);
}

TEST_P(GalleryTest, DeletingTheOnlyFavoriteLeavesAnEmptyGrid) {
    saveFavorites({colours[0]});
    openGallery();
    press(item(0));
    press(dynamic_cast<Button*>(inFrame(GalleryLayer::kDelete)));
    answerGallery(0);
    EXPECT_TRUE(gallery()->getGrid()->getButtons().empty());
    EXPECT_TRUE(filesUnder(storageDir() + "/Orvanta/fav").empty());
    // In the grid's place a picture says where favorites come from.
    auto* empty = dynamic_cast<lace::Sprite*>(inFrame(GalleryLayer::kEmpty));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getPictureName(), "fav_empty.png");
    EXPECT_EQ(empty->getPosition(), Vec2(291.5f, 370.5f));
    // The same with nothing saved: an empty grid in the panel, and the picture.
    press(dynamic_cast<Button*>(inFrame(GalleryLayer::kClose)));
    EXPECT_EQ(gallery(), nullptr);
    press(menu->getButton(MainMenuLayer::kFavorite));
    ASSERT_NE(gallery(), nullptr);
    EXPECT_TRUE(gallery()->getGrid()->getButtons().empty());
    EXPECT_NE(inFrame(GalleryLayer::kEmpty), nullptr);
}

TEST_P(GalleryTest, TheCloseButtonAndTheBackKeyCloseTheWholeGallery) {
    saveFavorites(colours);
    struct Case {
        const char* what;
        bool large;
        bool key;
    };
    for (const Case& c :
         {Case{"close, grid", false, false}, Case{"close, large", true, false},
          Case{"back key, grid", false, true}, Case{"back key, large", true, true}}) {
        SCOPED_TRACE(c.what);
        openGallery();
        if (c.large) press(item(0));
        if (c.key) {
            h().keyBack();
            h().step();
        } else {
            press(dynamic_cast<Button*>(inFrame(GalleryLayer::kClose)));
        }
        EXPECT_EQ(gallery(), nullptr);
        // The menu is the menu again: no quit question from that back key.
        bool question = false;
        for (lace::Node* n : menu->getChildren())
            question = question || dynamic_cast<Dialog*>(n) != nullptr;
        EXPECT_FALSE(question);
    }
}

// The ceremony kept three times, as a player would: the grid and the large view of what the
// ceremony saved.
TEST_P(GalleryTest, TheCeremonysPicturesInTheGridAndLarge) {
    makeCouple();
    storeCakeAndCard();
    openCeremony();
    for (int i = 0; i < 3; ++i) {
        h().wait(0.5);  // the petals move on
        ASSERT_TRUE(
            Favorites::getInstance().saveToFavorite(ceremony()->getImage(), "Orvanta"));
    }
    openGallery();
    ASSERT_EQ(gallery()->getGrid()->getButtons().size(), 3u);
    h().wait(0.3);
    shot("gallery_grid");
    press(item(2));
    ASSERT_NE(largePicture(), nullptr);
    EXPECT_EQ(largePicture()->getTexture()->getFilePath(), gallery()->getPictures()[2]);
    EXPECT_EQ(largePicture()->getTexture()->getContentSize(),
              lace::Size(static_cast<int>(lace::Director::getInstance()->getVisibleSize().width),
                         static_cast<int>(H())));
    shot("gallery_large");
}

namespace {

// A plain picture saved as a favorite's file is saved (straight, RGB, upright).
void savePicture(const std::string& path, int w, int h, lace::Color4B c) {
    std::vector<unsigned char> px(size_t(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b, px[i + 3] = 255;
    }
    lace::RefPtr<lace::Image> image = lace::adopt(new lace::Image());
    ASSERT_TRUE(image->initWithRawData(px.data(), w, h));
    ASSERT_TRUE(image->saveToFile(path, true));
}

// The smallest rectangle around a node's corners, in world coordinates.
lace::Rect worldBox(lace::Node* n) {
    const lace::Size s = n->getContentSize();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec2 corner : {Vec2(0, 0), Vec2(s.width, 0), Vec2(0, s.height), Vec2(s.width, s.height)}) {
        Vec2 w = n->convertToWorldSpace(corner);
        x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
    }
    return lace::Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

// Favorites are files in the player's storage, which anything may have put there. An 8 GB
// thumbnail is refused unread, a small PNG that decodes to 8192 x 8192 from its header, a
// 4000 x 6000 JPEG thumbnail is decoded shrunk and drawn inside its cell; each refusal is a
// log line, the gallery opens with the rest, and an oversized picture does not open large.
TEST_P(GalleryTest, OversizedFilesFromOutsideAreRefusedOrFitted) {
    const std::string fav = Favorites::favoriteDir("Orvanta"), thumbs = Favorites::thumbnailDir("Orvanta");
    std::filesystem::create_directories(thumbs);
    const lace::Size visible = lace::Director::getInstance()->getVisibleSize();
    const lace::Size box = FavoriteAdapter::thumbnailBox();
    const int vw = static_cast<int>(visible.width), vh = static_cast<int>(visible.height);
    // 100: an 8 GB sparse thumbnail, an ordinary picture.
    {
        std::ofstream(thumbs + "/100.png").put('x');
        std::filesystem::resize_file(thumbs + "/100.png", 8ull << 30);
        savePicture(fav + "/100.png", vw, vh, {200, 40, 40, 255});
    }
    // 200: both 8192 x 8192, a few hundred KB each.
    {
        std::vector<unsigned char> zeros(size_t(8192) * 8192 * 4, 0);
        lace::RefPtr<lace::Image> huge = lace::adopt(new lace::Image());
        ASSERT_TRUE(huge->initWithRawData(zeros.data(), 8192, 8192));
        ASSERT_TRUE(huge->saveToFile(thumbs + "/200.png", true));
        std::filesystem::copy_file(thumbs + "/200.png", fav + "/200.png");
    }
    // 300: a camera-sized JPEG as thumbnail and picture.
    savePicture(thumbs + "/300.jpg", 4000, 6000, {40, 40, 200, 255});
    std::filesystem::copy_file(thumbs + "/300.jpg", fav + "/300.jpg");
    // 400: an ordinary favorite.
    savePicture(thumbs + "/400.png", static_cast<int>(vw * 0.27f), static_cast<int>(vh * 0.27f),
                {40, 200, 40, 255});
    savePicture(fav + "/400.png", vw, vh, {40, 200, 40, 255});

    testsupport::LogRecorder logs;
    openGallery();
    const auto& thumbnails = gallery()->getThumbnails();
    ASSERT_EQ(thumbnails.size(), 4u);
    auto indexOf = [&](const std::string& n) {
        for (size_t i = 0; i < thumbnails.size(); ++i)
            if (name(thumbnails[i]) == n) return static_cast<int>(i);
        return -1;
    };
    EXPECT_TRUE(logs.hasAll({"100.png", "file too large (8589934592 bytes"})) << logs.joined();
    EXPECT_TRUE(logs.hasAll({"200.png", "too large (8192x8192)"})) << logs.joined();
    struct rusage usage {};
    ASSERT_EQ(getrusage(RUSAGE_SELF, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 1024L * 1024) << "KiB";

    h().step();
    for (int n : {100, 200}) {
        Button* cell = item(indexOf(std::to_string(n) + ".png"));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getChildByTag(1), nullptr) << n;  // an empty frame
    }
    for (const char* n : {"300.jpg", "400.png"}) {
        SCOPED_TRACE(n);
        Button* cell = item(indexOf(n));
        ASSERT_NE(cell, nullptr);
        auto* thumb = dynamic_cast<lace::Sprite*>(cell->getChildByTag(1));
        ASSERT_NE(thumb, nullptr);
        EXPECT_LE(thumb->getTexture()->getPixelsWide(), static_cast<int>(box.width));
        EXPECT_LE(thumb->getTexture()->getPixelsHigh(), static_cast<int>(box.height));
        const lace::Rect cellBox = worldBox(cell), thumbBox = worldBox(thumb);
        EXPECT_GE(thumbBox.getMinX(), cellBox.getMinX() - 0.5f);
        EXPECT_LE(thumbBox.getMaxX(), cellBox.getMaxX() + 0.5f);
        EXPECT_GE(thumbBox.getMinY(), cellBox.getMinY() - 0.5f);
        EXPECT_LE(thumbBox.getMaxY(), cellBox.getMaxY() + 0.5f);
    }
    shot("gallery_oversized_grid");
    // The ordinary one is decoded as it is.
    auto* ordinary = dynamic_cast<lace::Sprite*>(item(indexOf("400.png"))->getChildByTag(1));
    EXPECT_EQ(ordinary->getTexture()->getPixelsWide(), static_cast<int>(vw * 0.27f));

    // Large: the 8192 x 8192 picture does not open; the camera-sized one opens within the
    // screen; the ordinary picture behind the 8 GB thumbnail opens as it is.
    press(item(indexOf("200.png")));
    EXPECT_EQ(gallery()->getSelected(), -1);
    EXPECT_EQ(largePicture(), nullptr);
    press(item(indexOf("300.jpg")));
    ASSERT_NE(largePicture(), nullptr);
    EXPECT_LE(largePicture()->getTexture()->getPixelsWide(), vw);
    EXPECT_LE(largePicture()->getTexture()->getPixelsHigh(), vh);
    press(dynamic_cast<Button*>(inFrame(GalleryLayer::kBackToGrid)));
    press(item(indexOf("100.png")));
    ASSERT_NE(largePicture(), nullptr);
    EXPECT_EQ(largePicture()->getTexture()->getPixelsWide(), vw);
}

// A hundred favorites cost what the few in view cost: only the thumbnails of the items in
// the grid's view (or about to come into it) are decoded; scrolled to the end, the last
// ones are, and the first ones are let go.
TEST_P(GalleryTest, OnlyTheThumbnailsInViewAreDecoded) {
    saveFavorites({colours[0]});
    copyTheFavorite(0, 39);
    openGallery();
    h().step(3);
    auto decoded = [&] {
        int n = 0;
        for (const auto& t : dynamic_cast<FavoriteAdapter*>(gallery()->getGrid()->getAdapter())
                                 ->getTextures())
            n += t != nullptr;
        return n;
    };
    ASSERT_EQ(gallery()->getGrid()->getButtons().size(), 40u);
    EXPECT_GT(decoded(), 0);
    EXPECT_LE(decoded(), 10);
    ASSERT_NE(item(0)->getChildByTag(1), nullptr);
    EXPECT_EQ(item(39)->getChildByTag(1), nullptr);

    gallery()->getGrid()->setContentOffset(Vec2(0, 0), false);  // the end of the list
    h().step(3);
    EXPECT_LE(decoded(), 10);
    EXPECT_NE(item(39)->getChildByTag(1), nullptr);
    EXPECT_EQ(item(0)->getChildByTag(1), nullptr);
}

// The grid draws what shows: once the thumbnails in view are in, a frame of the gallery
// costs the same draw calls and quads with ten favorites as with a hundred (all but the
// first rows scrolled out of the grid's view), and more than with one.
TEST_P(GalleryTest, DrawCallsDoNotGrowWithTheFavoritesScrolledOut) {
    saveFavorites({colours[0]});
    int copies = 0;
    auto drawn = [&](int favorites) {
        copyTheFavorite(copies, favorites - 1);
        copies = std::max(copies, favorites - 1);
        openGallery();
        h().step(20);
        EXPECT_EQ(gallery()->getGrid()->getButtons().size(), size_t(favorites));
        h().screenshot();
        const lace::Renderer* r = lace::Director::getInstance()->getRenderer();
        const std::pair<unsigned, unsigned> cost{r->getDrawCalls(), r->getDrawnQuads()};
        gallery()->onBack();
        h().step();
        return cost;
    };
    const auto one = drawn(1), ten = drawn(10), hundred = drawn(100);
    EXPECT_GT(ten.first, one.first);
    EXPECT_EQ(hundred.first, ten.first);
    EXPECT_EQ(hundred.second, ten.second);
}

// Runs every TEST_P above for each screen kind, which is why sizes that depend on the screen are
// worked out from H() and not written as fixed numbers.
GAMETEST_ON_PHONE_AND_TABLET(GalleryTest);

// On every shape a phone or tablet has, a favorite shown large stays inside the gallery's
// panel, its frame and the picture in it (on the tallest phones the picture is taller than
// the panel at 0.46 of its size); with favorites there is no empty-gallery picture.
class GalleryOnEveryShape : public GalleryTest {};

TEST_P(GalleryOnEveryShape, TheLargePictureStaysInsideThePanel) {
    saveFavorites({colours[0]});
    openGallery();
    EXPECT_EQ(inFrame(GalleryLayer::kEmpty), nullptr);
    press(item(0));
    auto* panel = gallery()->getFrame();
    const lace::Rect box = gametest::shownOnScreen(panel);
    for (lace::Sprite* s : {static_cast<lace::Sprite*>(inFrame(GalleryLayer::kLargeFrame)),
                            largePicture()}) {
        ASSERT_NE(s, nullptr);
        const lace::Rect r = gametest::shownOnScreen(s);
        EXPECT_TRUE(gametest::SceneDump::inside(r, box))
            << s->getPictureName() << " covers " << gametest::SceneDump::text(r)
            << ", the panel " << gametest::SceneDump::text(box);
    }
    // Smaller where it must be, never stretched: as wide as tall for its picture.
    lace::Sprite* picture = largePicture();
    EXPECT_NEAR(picture->getScaleX(), picture->getScaleY() * inFrame(GalleryLayer::kLargeFrame)->getScaleY(),
                1e-5);
    EXPECT_LE(picture->getScaleX(), 0.46f + 1e-6f);
}

// Before any favorite, the panel shows where favorites come from, wholly inside it and the
// visible area on every shape.
TEST_P(GalleryOnEveryShape, AnEmptyGalleryShowsWhereFavoritesComeFrom) {
    openGallery();
    auto* empty = dynamic_cast<lace::Sprite*>(inFrame(GalleryLayer::kEmpty));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getPictureName(), "fav_empty.png");
    EXPECT_TRUE(empty->isVisible());
    const lace::Rect r = gametest::shownOnScreen(empty);
    const lace::Rect panel = gametest::shownOnScreen(gallery()->getFrame());
    EXPECT_TRUE(gametest::SceneDump::inside(r, panel))
        << gametest::SceneDump::text(r) << " in " << gametest::SceneDump::text(panel);
    EXPECT_TRUE(gametest::SceneDump::inside(panel, gametest::SceneDump::visibleArea()))
        << gametest::SceneDump::text(panel);
}

GAMETEST_ON_EVERY_SHAPE(GalleryOnEveryShape);
