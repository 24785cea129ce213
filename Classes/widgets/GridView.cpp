/*
 * Places an adapter's items in rows from the top down and makes itself their click listener, with
 * each item's index as its tag.
 */
#include "widgets/GridView.h"

#include "framework/Create.h"
#include "widgets/Button.h"
#include "widgets/ItemAdapter.h"

GridView* GridView::create(float width, float height) {
    return initAndAutorelease(new GridView(), &GridView::initList, width, height);
}

void GridView::setAdapter(ItemAdapter* adapter) {
    _adapter = adapter;
    setDelegate(this);
    if (!adapter) return;
    adapter->setItemList(this);
    _buttons.clear();

    // A grid of no columns would divide by zero; one column is the least it can be.
    const int columns = _columns > 0 ? _columns : 1;
    const float w = _itemSize.width, h = _itemSize.height;
    const int count = adapter->getCount();
    // Rounds up: 7 items in 3 columns take (7 + 2) / 3 = 3 rows.
    const int rowsUsed = (count + columns - 1) / columns;
    // y grows upwards, so this is the upper edge of the first row: height 100, space 10 and bottom
    // margin 20 give 340 for three rows, whose tops are at 340, 230 and 120.
    const float top = _marginBottom + h * rowsUsed + _space * (rowsUsed - 1);
    for (int i = 0; i < count; ++i) {
        Button* item = adapter->getItem(i);
        if (!item) continue;
        item->setOnClickListener(this);
        item->setTag(i);
        item->setAnchorPoint(lace::Vec2(0, 1));
        item->setPosition(_marginLeft + (_space + w) * (i % columns),
                          top - (_space + h) * (i / columns));
        getContainer()->addChild(item);
        _buttons.emplace_back(item);
    }
    setContentSize(lace::Size(_marginLeft + w * columns + _space * (columns - 1) + _marginRight,
                              _marginTop + top));
    // Shows the first row: a view 500 high over content 800 high needs offset -300.
    setContentOffset(lace::Vec2(0, _viewHeight - getContentSize().height), false);
}
