// The favorites gallery from the main menu: the panel and its two-column grid of framed
// thumbnails, the large view and back, deletion with its question keeping every other
// favorite at its right place, closing by the button and by the back key.
#include "GalleryLayer.h"
#include "Favorites.h"
#include "MainMenuLayer.h"
#include "ceremony_fixtures.h"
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
    // The menu with its buttons, then its favorites button.
    void openGallery() {
        GameControl::getInstance().changeScene(MainMenuLayer::scene());
        h().wait(2.2);
        menu = nullptr;
        for (lace::Node* c : lace::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* m = dynamic_cast<MainMenuLayer*>(c)) menu = m;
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

TEST_P(GalleryTest, DeletingTheOnlyFavoriteLeavesAnEmptyGrid) {
    saveFavorites({colours[0]});
    openGallery();
    press(item(0));
    press(dynamic_cast<Button*>(inFrame(GalleryLayer::kDelete)));
    answerGallery(0);
    EXPECT_TRUE(gallery()->getGrid()->getButtons().empty());
    EXPECT_TRUE(filesUnder(storageDir() + "/Orvanta/fav").empty());
    // The same with nothing saved: an empty grid in the panel.
    press(dynamic_cast<Button*>(inFrame(GalleryLayer::kClose)));
    EXPECT_EQ(gallery(), nullptr);
    press(menu->getButton(MainMenuLayer::kFavorite));
    ASSERT_NE(gallery(), nullptr);
    EXPECT_TRUE(gallery()->getGrid()->getButtons().empty());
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

GAMETEST_ON_PHONE_AND_TABLET(GalleryTest);
