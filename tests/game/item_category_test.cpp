/*
 * Checks the item catalogue by asking the shared ItemCategory instance for a category's picture
 * names and comparing them with known runs, an exact list and the files on disk. Each getFilePath
 * call with a valid category also changes the current category, so the tests read that state back
 * after the call. The instance outlives a single test, so a test that depends on the current
 * category sets it first. The last test goes through the whole catalogue and needs the real asset
 * folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lace/lace.h"
#include "widgets/ItemCategory.h"

namespace {

// count and last must agree: numbering starts at 0, so 11 names end at dress10.png.
struct CategoryCase {
    int category;
    size_t count;
    const char* first;
    const char* last;
};

// A sample that covers each kind of prefix: plain, nested folders, a trailing "_", spaces.
const CategoryCase kCases[] = {
    {0, 11, "dress0.png", "dress10.png"},
    {5, 10, "suit0.png", "suit9.png"},
    {6, 11, "icon_decoration/icon_mhair/m_hair0_0.png",
     "icon_decoration/icon_mhair/m_hair0_10.png"},
    {9, 5, "icon_decoration/icon_shoe/icon_shoes0.png",
     "icon_decoration/icon_shoe/icon_shoes4.png"},
    {13, 30, "category/icon_category/topper/icon_topper0.png",
     "category/icon_category/topper/icon_topper29.png"},
    {18, 7, "mask/icon_mask0.png", "mask/icon_mask6.png"},
    {22, 8, "famale face/icon_eyeshodow/icon_eyeshadow0.png",
     "famale face/icon_eyeshodow/icon_eyeshadow7.png"},
    {24, 7, "famale face/icon_eyelash/icon_eyelash0.png",
     "famale face/icon_eyelash/icon_eyelash6.png"},
};

TEST(ItemCategory, NamesRunFromZeroToTheLastNumberAndSetTheCurrentCategory) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.category);
        auto names = ItemCategory::getInstance().getFilePath(c.category);
        // Fatal on purpose: front() and back() below are undefined on an empty vector.
        ASSERT_EQ(names.size(), c.count);
        EXPECT_EQ(names.front(), c.first);
        EXPECT_EQ(names.back(), c.last);
        EXPECT_EQ(ItemCategory::getInstance().getCurrentCategory(), c.category);
    }
}

TEST(ItemCategory, ShoesGiveFiveNamesInOrder) {
    auto names = ItemCategory::getInstance().getFilePath(9);
    std::vector<std::string> expected;
    for (int i = 0; i < 5; ++i)
        expected.push_back("icon_decoration/icon_shoe/icon_shoes" + std::to_string(i) + ".png");
    EXPECT_EQ(names, expected);
    EXPECT_EQ(ItemCategory::getInstance().getCurrentCategory(), 9);
}

TEST(ItemCategory, ACategoryOutsideTheCatalogueGivesNothingAndKeepsTheCurrentOne) {
    // Sets a known current category, so the loop can tell that a refused call left it alone.
    ItemCategory::getInstance().getFilePath(4);
    // Valid categories run from 0 to 24, so -1 and 25 sit just outside each end.
    for (int bad : {-1, 25, 1000}) {
        EXPECT_TRUE(ItemCategory::getInstance().getFilePath(bad).empty());
        EXPECT_EQ(ItemCategory::getInstance().getCurrentCategory(), 4);
    }
}

// Every item the catalogue names is a picture the asset pack has, where the search paths
// find it.
TEST(ItemCategory, EveryNamedPictureIsInTheAssetPack) {
    const std::string root = ORVANTA_RESOURCES_DIR;
    const char* folders[] = {"button",         "images",        "images/bg",   "images/cake",
                             "images/dressup", "images/makeup", "images/card", "btn_decoration",
                             "particle",       "sound"};
    int total = 0;
    for (int c = 0; c < ItemCategory::kCategoryCount; ++c) {
        for (const auto& name : ItemCategory::getInstance().getFilePath(c)) {
            bool found = false;
            for (const char* f : folders)
                found = found ||
                        lace::FileUtils::getInstance()->isFileExist(root + "/" + f + "/" + name);
            EXPECT_TRUE(found) << name;
            ++total;
        }
    }
    // The per-picture check can't notice a name that has dropped out of the catalogue; the sum
    // over all categories does.
    EXPECT_EQ(total, 368);
}

}  // namespace
