/*
 * Generates picture names from two parallel tables, a prefix and a last number for each category,
 * and remembers which category was asked for last. Other classes read that remembered category to
 * decide how to build items, so a lookup here also has an effect on them.
 */
#include "widgets/ItemCategory.h"

#include <cstdio>

#include "lace/lace.h"

// The position is the category number, and callers use fixed numbers such as 0 for dresses, 5 for
// suits and 18 and 19 for masks, so reordering the rows would break them.
const char* const Category_names[25] = {
    "dress",
    "icon_decoration/icon_fhair/icon_fhair",
    "icon_decoration/icon_vail/icon_vail",
    "icon_decoration/icon_glove/icon_glove",
    "icon_decoration/icon_necklace/icon_necklace",
    "suit",
    "icon_decoration/icon_mhair/m_hair0_",
    "icon_decoration/icon_necktie/icon_necktie",
    "icon_decoration/icon_brooch/icon_brooch",
    "icon_decoration/icon_shoe/icon_shoes",
    "category/icon_category/extra/icon_extra",
    "category/icon_category/frosting/icon_frosting",
    "category/icon_category/icing/icon_icing",
    "category/icon_category/topper/icon_topper",
    "icon/bk/icon_bk",
    "icon/color/icon_color",
    "icon/extra/icon_extra",
    "icon/stickers/icon_sticker",
    "mask/icon_mask",
    "mask/icon_eyemask",
    "famale face/icon_blusher/icon_blusher",
    "famale face/icon_eyeline/icon_eyeline",
    "famale face/icon_eyeshodow/icon_eyeshadow",
    "famale face/icon_lips/icon_lips",
    "famale face/icon_eyelash/icon_eyelash",
};

// Must stay in step with the prefixes above.
const int Category_num[25] = {10, 13, 9,  9,  19, 9, 10, 18, 15, 4, 19, 24, 24,
                              29, 19, 19, 19, 27, 6, 7,  4,  5,  7, 12, 6};

std::vector<std::string> ItemCategory::getFilePath(int category) {
    std::vector<std::string> names;
    // The index reaches two fixed tables; a bad one must not read past them.
    if (category < 0 || category >= kCategoryCount) {
        lace::log("ItemCategory: no category %d", category);
        return names;
    }
    _current = category;
    names.reserve(Category_num[category] + 1);
    char buf[256];
    // The last number is included: category 0 has 10 here and gives 11 names, dress0.png to
    // dress10.png.
    for (int i = 0; i <= Category_num[category]; ++i) {
        std::snprintf(buf, sizeof buf, "%s%d.png", Category_names[category], i);
        names.emplace_back(buf);
    }
    return names;
}
