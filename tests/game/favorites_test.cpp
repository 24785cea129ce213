// The favorites store: the picture and its thumbnail on the host's storage, the listing
// rules, and a favorite kept whole or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Favorites.h"
#include "codebase/core/platform/systemfunction/SystemFunctionManager.h"
#include "desktop/bridges/SystemFunctionManager_Desktop.h"
#include "game_test_util.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;

class FavoritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.isReady());
        SystemFunctionManager::install(new SystemFunctionManager_Desktop());
        h.runScene(lace::Scene::create());
        h.step();
        Favorites::getInstance().setThumbScale(0.27f);
    }
    void TearDown() override {
        SystemFunctionManager::destroyInstance();
        Favorites::getInstance().setThumbScale(0.25f);
    }
    std::string favDir() const { return h.getStorageDir() + "/Orvanta/fav"; }
    std::string thumbDir() const { return favDir() + "/thumbnail"; }

    // A width x height picture, `top` over its upper half and `bottom` under it.
    static lace::RenderTexture* picture(int width, int height, lace::Color4B top,
                                        lace::Color4B bottom) {
        lace::RenderTexture* rt = lace::RenderTexture::create(width, height);
        auto* upper = lace::LayerColor::create(top, width, height / 2);
        upper->setPosition(0, height / 2);
        auto* lower = lace::LayerColor::create(bottom, width, height / 2);
        rt->begin();
        auto* renderer = lace::Director::getInstance()->getRenderer();
        upper->visit(renderer, lace::Mat4(), 0);
        lower->visit(renderer, lace::Mat4(), 0);
        rt->end();
        return rt;
    }
    static std::vector<std::string> names(const std::string& dir) {
        std::vector<std::string> out;
        if (!fs::is_directory(dir)) return out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // The PNG header's colour type: 2 is RGB, 6 RGBA.
    static int pngColourType(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        char header[26] = {};
        in.read(header, sizeof header);
        return static_cast<unsigned char>(header[25]);
    }
    static lace::RefPtr<lace::Image> load(const std::string& path) {
        lace::RefPtr<lace::Image> image = lace::adopt(new lace::Image());
        if (!image->initWithImageFile(path)) return nullptr;
        return image;
    }
    static lace::Color4B pixel(lace::Image* image, int x, int y) {
        const unsigned char* p = image->getData() + (size_t(y) * image->getWidth() + x) * 4;
        return lace::Color4B(p[0], p[1], p[2], p[3]);
    }
    std::string stamp(int64_t offset = 0) const {
        return std::to_string(static_cast<uint32_t>(lace::Clock::wallClockMs() + offset)) +
               ".png";
    }

    lace::test::Harness h;
    const lace::Color4B red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255};
};

bool same(lace::Color4B a, lace::Color4B b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

// The picture at full size and the thumbnail at the scale set, both RGB, both upright,
// under the same name from the millisecond clock.
TEST_F(FavoritesTest, APictureAndItsThumbnailAtTheScaleUprightWithoutAlpha) {
    const std::string name = stamp();
    ASSERT_TRUE(
        Favorites::getInstance().saveToFavorite(picture(768, 1280, red, blue), "Orvanta"));
    EXPECT_EQ(names(favDir()), std::vector<std::string>{name});
    EXPECT_EQ(names(thumbDir()), std::vector<std::string>{name});
    auto full = load(favDir() + "/" + name);
    auto thumb = load(thumbDir() + "/" + name);
    ASSERT_TRUE(full && thumb);
    EXPECT_EQ(full->getWidth(), 768);
    EXPECT_EQ(full->getHeight(), 1280);
    EXPECT_EQ(thumb->getWidth(), 207);
    EXPECT_EQ(thumb->getHeight(), 345);
    EXPECT_EQ(pngColourType(favDir() + "/" + name), 2);
    EXPECT_EQ(pngColourType(thumbDir() + "/" + name), 2);
    for (lace::Image* image : {full.get(), thumb.get()}) {
        EXPECT_TRUE(same(pixel(image, 5, 5), red));
        EXPECT_TRUE(same(pixel(image, 5, image->getHeight() - 5), blue));
    }
}

TEST_F(FavoritesTest, TheThumbnailScaleStartsAtAQuarter) {
    Favorites::getInstance().setThumbScale(0.25f);
    ASSERT_TRUE(
        Favorites::getInstance().saveToFavorite(picture(400, 600, red, blue), "Orvanta"));
    auto thumb = load(thumbDir() + "/" + names(thumbDir()).at(0));
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->getWidth(), 100);
    EXPECT_EQ(thumb->getHeight(), 150);
}

// Two saves in one millisecond: the second takes the next number, and both favorites stay.
TEST_F(FavoritesTest, TwoSavesInOneMillisecondKeepBothFavorites) {
    const std::string first = stamp(), second = stamp(1);
    ASSERT_TRUE(Favorites::getInstance().saveToFavorite(picture(64, 64, red, red), "Orvanta"));
    ASSERT_TRUE(
        Favorites::getInstance().saveToFavorite(picture(64, 64, green, green), "Orvanta"));
    std::vector<std::string> both = {first, second};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(names(favDir()), both);
    EXPECT_EQ(names(thumbDir()), both);
    EXPECT_TRUE(same(pixel(load(favDir() + "/" + first).get(), 1, 1), red));
    EXPECT_TRUE(same(pixel(load(favDir() + "/" + second).get(), 1, 1), green));
    EXPECT_TRUE(same(pixel(load(thumbDir() + "/" + second).get(), 1, 1), green));
}

// A name taken by a leftover thumbnail (its picture gone) is not reused either: the new
// picture would otherwise be listed with the old thumbnail.
TEST_F(FavoritesTest, ANameTakenInEitherFolderIsSkipped) {
    fs::create_directories(thumbDir());
    gametest::writeText(thumbDir() + "/" + stamp(), "old");
    ASSERT_TRUE(Favorites::getInstance().saveToFavorite(picture(32, 32, red, red), "Orvanta"));
    EXPECT_EQ(names(favDir()), std::vector<std::string>{stamp(1)});
}

// Whatever has the name the clock gives, in either folder, keeps it: a link (its target
// keeps its bytes), a FIFO; the favorite takes the next free number.
TEST_F(FavoritesTest, ALinkOrAFifoWithTheNameIsNeverReplaced) {
    fs::create_directories(thumbDir());
    gametest::writeText(h.getStorageDir() + "/notes.txt", "the user's notes");
    fs::create_symlink("../../notes.txt", favDir() + "/" + stamp());
    ASSERT_EQ(::mkfifo((thumbDir() + "/" + stamp(1)).c_str(), 0644), 0);
    ASSERT_TRUE(Favorites::getInstance().saveToFavorite(picture(32, 32, red, red), "Orvanta"));
    EXPECT_TRUE(fs::is_symlink(favDir() + "/" + stamp()));
    EXPECT_TRUE(fs::is_fifo(thumbDir() + "/" + stamp(1)));
    std::ifstream notes(h.getStorageDir() + "/notes.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(notes), {}), "the user's notes");
    EXPECT_EQ(names(favDir()), (std::vector<std::string>{stamp(), stamp(2)}));  // with the link
    EXPECT_EQ(names(thumbDir()), std::vector<std::string>{stamp(2)});
    EXPECT_FALSE(fs::is_symlink(favDir() + "/" + stamp(2)));
}

// The thumbnail cannot be written (its folder is a file): the picture goes again, the save
// fails, and the favorites from before stay as they were.
TEST_F(FavoritesTest, AThumbnailThatCannotBeWrittenTakesItsPictureAlong) {
    fs::create_directories(favDir());
    gametest::writeText(favDir() + "/5.png", "earlier");
    gametest::writeText(favDir() + "/thumbnail", "not a folder");
    gametest::LogRecorder log;
    EXPECT_FALSE(
        Favorites::getInstance().saveToFavorite(picture(64, 64, red, red), "Orvanta"));
    EXPECT_EQ(names(favDir()), (std::vector<std::string>{"5.png", "thumbnail"}));
    std::ifstream earlier(favDir() + "/5.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "earlier");
    EXPECT_TRUE(log.has("saveToFavorite: cannot write"));
}

TEST_F(FavoritesTest, WithoutAStoragePathNothingIsSavedOrListed) {
    SystemFunctionManager::destroyInstance();
    EXPECT_FALSE(Favorites::getInstance().saveToFavorite(picture(8, 8, red, red),
                                                              "OrvantaTestFavorites"));
    EXPECT_FALSE(fs::exists("/OrvantaTestFavorites"));
    std::vector<std::string> pictures, thumbnails;
    Favorites::getInstance().obtainFavoritePaths(pictures, thumbnails, "Orvanta");
    EXPECT_TRUE(pictures.empty());
    EXPECT_TRUE(thumbnails.empty());
}

TEST_F(FavoritesTest, ListingRules) {
    struct Entry {
        const char* thumbnail;  // in thumbnail/; a trailing "/" makes a folder, "@" a link
        const char* picture;    // in fav/; "" none, a trailing "/" makes a folder
        bool listed;
    };
    const Entry entries[] = {
        {"100.png", "100.png", true},
        {"-7.png", "-7.png", true},     // names past the wrap are negative
        {"101.jpg", "101.jpg", true},   // a ".jpg" thumbnail with its picture
        {".png", ".png", true},         // four characters are enough
        {"png", "png", false},          // shorter than four
        {"102.PNG", "102.PNG", false},  // the extension in upper case
        {"103.JPG", "103.JPG", false},
        {"104.jpeg", "104.jpeg", false},  // ".jpeg" is not ".jpg"
        {"105.gif", "105.gif", false},
        {"106.png", "", false},          // a thumbnail without its picture
        {"107.png", "107.png/", false},  // its "picture" a folder
        {"108.png/", "108.png", false},  // the thumbnail a folder
        {"109.png@", "109.png", false},  // the thumbnail a symbolic link
    };
    fs::create_directories(thumbDir());
    std::vector<std::string> expected;
    for (const Entry& e : entries) {
        std::string t = e.thumbnail, p = e.picture;
        if (t.back() == '/') {
            fs::create_directories(thumbDir() + "/" + t);
        } else if (t.back() == '@') {
            t.pop_back();
            gametest::writeText(h.getStorageDir() + "/target", "x");
            fs::create_symlink(h.getStorageDir() + "/target", thumbDir() + "/" + t);
        } else {
            gametest::writeText(thumbDir() + "/" + t, "t");
        }
        if (!p.empty() && p.back() == '/')
            fs::create_directories(favDir() + "/" + p);
        else if (!p.empty())
            gametest::writeText(favDir() + "/" + p, "p");
        if (e.listed) expected.push_back(t);
    }
    std::vector<std::string> pictures, thumbnails;
    Favorites::getInstance().obtainFavoritePaths(pictures, thumbnails, "Orvanta");
    ASSERT_EQ(pictures.size(), thumbnails.size());
    std::vector<std::string> listed;
    for (size_t i = 0; i < thumbnails.size(); ++i) {
        std::string name = fs::path(thumbnails[i]).filename().string();
        EXPECT_EQ(thumbnails[i], thumbDir() + "/" + name);
        EXPECT_EQ(pictures[i], favDir() + "/" + name) << "position " << i;
        listed.push_back(name);
    }
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);

    // The lists are appended to, and a missing folder lists nothing.
    std::vector<std::string> more = {"kept"}, none;
    Favorites::getInstance().obtainFavoritePaths(more, none, "NoSuchFolder");
    EXPECT_EQ(more, std::vector<std::string>{"kept"});
    // The folder's own listing keeps thumbnails whatever their pictures are.
    Favorites::getInstance().getFilesPathByDir(thumbDir(), more);
    EXPECT_EQ(more.size(), 1 + expected.size() + 2);
    EXPECT_NE(std::find(more.begin(), more.end(), thumbDir() + "/106.png"), more.end());
}
