// The items of one catalogue category, each an icon on a background (the mask icons
// are buttons themselves).
#pragma once

#include "widgets/ItemAdapter.h"

class CategoryAdapter : public ItemAdapter {
public:
    // The category's names from the catalogue, which makes it the current category. Never null.
    [[nodiscard]] static CategoryAdapter* create(int category);

    // Built by the catalogue's current category when the list is laid out.
    [[nodiscard]] Button* getItem(int index) override;
    void setItemClick(const ItemClick& click) override { _screenClick = click; }

protected:
    CategoryAdapter() = default;

    ItemClick _screenClick;
};
