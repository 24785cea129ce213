// The item catalogue: the picture names of every item category the screens list.
#pragma once

#include <string>
#include <vector>

#include "framework/Singleton.h"

// File-name prefix of each category's items.
extern const char* const Category_names[25];
// The last item number of each category (it has that many + 1 items, numbered from 0).
extern const int Category_num[25];

class ItemCategory : public Singleton<ItemCategory> {
public:
    static constexpr int kCategoryCount = 25;

    // The category's picture names, "<prefix><n>.png" for n = 0 .. last; the category
    // becomes the current one. A category outside the catalogue gives no names (and a log
    // line) and leaves the current one alone.
    std::vector<std::string> getFilePath(int category);
    // The category listed last; -1 before the first listing.
    int getCurrentCategory() const { return _current; }

private:
    friend class Singleton<ItemCategory>;
    ItemCategory() = default;

    int _current = -1;
};
