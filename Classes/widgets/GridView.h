// A vertically scrolling grid: the adapter's items in fixed cells, a number of columns
// wide, filling rows left to right from the top down. Everything else (tags, the tap
// versus scroll rule, changeAdapter) is the item list's.
#pragma once

#include "widgets/ItemList.h"

class GridView : public ItemList {
public:
    [[nodiscard]] static GridView* create(float width, float height);

    // Both take effect at the next setAdapter.
    void setCol(int columns) { _columns = columns; }
    // The cell the items are placed by; an item is not scaled to it.
    void setItemSize(const lace::Size& size) { _itemSize = size; }
    int getCol() const { return _columns; }
    const lace::Size& getItemSize() const { return _itemSize; }

    void setAdapter(ItemAdapter* adapter) override;

protected:
    GridView() = default;

    int _columns = 1;
    int _rows = 1;  // a horizontal grid's; the vertical layout does not use it
    lace::Size _itemSize{115, 115};
};
