// The grid view: where items land in their cells, the content and its first offset, the
// tap that reports an item, and a grid emptied by a tap on one of its own items.
#include "widget_fixtures.h"
#include "widgets/Button.h"
#include "widgets/ItemAdapter.h"
#include "widgets/GridView.h"

using lace::Size;
using lace::Vec2;

namespace {

class GridViewTest : public gametest::FrameParamFixture {
protected:
    // n pictures "gN.png" of w x h.
    static std::vector<std::string> items(int n) {
        std::vector<std::string> v;
        for (int i = 0; i < n; ++i)
            v.push_back("g" + std::to_string(i) + ".png");
        return v;
    }
    void writeItems(int n, int w, int h) {
        for (const auto& name : items(n))
            gametest::writeSolid(_dir / name, w, h);
    }
    // A grid with its top left corner near the top left of the visible area.
    GridView* addGrid(float w, float h) {
        GridView* grid = GridView::create(w, h);
        EXPECT_NE(grid, nullptr);
        grid->setDirection(lace::ScrollView::Direction::VERTICAL);
        grid->setAnchorPoint(Vec2(0, 1));
        VisibleRect::setPosition(grid, 20, 1000, true);
        _scene->addChild(grid);
        return grid;
    }
    static Vec2 centreOf(Button* b) {
        const auto& s = b->getContentSize();
        return b->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    }
};

TEST_P(GridViewTest, ItemsFillRowsFromTheTopLeftInFixedCells) {
    struct Margins {
        float left, right, top, bottom;
    };
    struct Case {
        const char* name;
        int count;
        int columns;
        Size cell;
        Size picture;
        float space;
        Margins margins;
        float viewHeight;
        // Top left corners of some items, by index.
        std::vector<std::pair<int, Vec2>> corners;
        Size content;
    };
    const Case cases[] = {
        {"9 items in 4 columns of 160",
         9,
         4,
         Size(160, 160),
         Size(160, 160),
         22,
         {0, 0, 0, 0},
         400,
         {{0, Vec2(0, 524)}, {3, Vec2(546, 524)}, {5, Vec2(182, 342)}, {8, Vec2(0, 160)}},
         Size(706, 524)},
        {"the same with margins",
         9,
         4,
         Size(160, 160),
         Size(160, 160),
         22,
         {7, 9, 5, 11},
         400,
         {{0, Vec2(7, 535)}, {5, Vec2(189, 353)}, {8, Vec2(7, 171)}},
         Size(7 + 706 + 9, 5 + 535)},
        {"a full last row",
         8,
         4,
         Size(160, 160),
         Size(160, 160),
         22,
         {0, 0, 0, 0},
         400,
         {{4, Vec2(0, 160)}, {7, Vec2(546, 160)}},
         Size(706, 342)},
        {"items larger than their cells overlap, unscaled",
         5,
         2,
         Size(100, 100),
         Size(130, 150),
         10,
         {0, 0, 0, 0},
         400,
         {{0, Vec2(0, 320)}, {1, Vec2(110, 320)}, {4, Vec2(0, 100)}},
         Size(210, 320)},
        {"no items",
         0,
         4,
         Size(160, 160),
         Size(160, 160),
         22,
         {3, 4, 5, 10},
         400,
         {},
         Size(3 + 706 + 4, 5 + 10 - 22)},
        {"the default cell, one column",
         2,
         0,
         Size(115, 115),
         Size(115, 115),
         0,
         {0, 0, 0, 0},
         400,
         {{0, Vec2(0, 230)}, {1, Vec2(0, 115)}},
         Size(115, 230)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeItems(c.count, static_cast<int>(c.picture.width), static_cast<int>(c.picture.height));
        GridView* grid = addGrid(706, c.viewHeight);
        if (c.columns > 0) grid->setCol(c.columns);
        if (c.cell.width != 115) grid->setItemSize(c.cell);
        grid->setSpace(c.space);
        grid->setMarginLeft(c.margins.left);
        grid->setMarginRight(c.margins.right);
        grid->setMarginTop(c.margins.top);
        grid->setMarginBottom(c.margins.bottom);
        grid->setAdapter(ItemAdapter::create(items(c.count)));

        const auto& buttons = grid->getButtons();
        ASSERT_EQ(static_cast<int>(buttons.size()), c.count);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(buttons[i]->getTag(), i);
            EXPECT_EQ(buttons[i]->getAnchorPoint(), Vec2(0, 1));
            EXPECT_EQ(buttons[i]->getParent(), grid->getContainer());
            EXPECT_EQ(buttons[i]->getContentSize(), c.picture);
            EXPECT_EQ(buttons[i]->getScale(), 1);
            EXPECT_EQ(buttons[i]->getOnClickListener(), grid);
        }
        for (const auto& [index, corner] : c.corners)
            EXPECT_EQ(buttons[index]->getPosition(), corner) << "item " << index;
        EXPECT_EQ(grid->getContentSize(), c.content);
        // The first row shows at the top of the window.
        EXPECT_EQ(grid->getContentOffset(), Vec2(0, c.viewHeight - c.content.height));
        grid->removeFromParent();
        h().step();
    }
}

TEST_P(GridViewTest, ATapReportsTheItemAndAScrolledOutItemTakesNoTouch) {
    writeItems(9, 160, 160);
    GridView* grid = addGrid(706, 300);
    grid->setCol(4);
    grid->setItemSize(Size(160, 160));
    grid->setSpace(22);
    ItemAdapter* adapter = ItemAdapter::create(items(9));
    std::vector<int> clicks;
    adapter->setItemClick([&](Button*, int index, ItemList* list) {
        EXPECT_EQ(list, grid);
        clicks.push_back(index);
    });
    grid->setAdapter(adapter);
    h().step();
    h().tapScene(centreOf(grid->getButtons()[5].get()));
    // Item 8's row lies below the 300-high window.
    h().tapScene(centreOf(grid->getButtons()[8].get()));
    h().tapScene(centreOf(grid->getButtons()[2].get()));
    EXPECT_EQ(clicks, (std::vector<int>{5, 2}));
}

// Choosing an item may close the grid from inside that item's own tap: the items and their
// adapter go only at the end of the frame.
TEST_P(GridViewTest, AnItemsOwnTapMayEmptyTheGrid) {
    writeItems(6, 160, 160);
    GridView* grid = addGrid(706, 400);
    grid->setCol(4);
    grid->setItemSize(Size(160, 160));
    ItemAdapter* adapter = ItemAdapter::create(items(6));
    int clicked = -1;
    adapter->setItemClick([&](Button* b, int index, ItemList* list) {
        clicked = index;
        list->changeAdapter(nullptr);
        // Still there for the rest of this touch.
        EXPECT_EQ(b->getTag(), index);
    });
    grid->setAdapter(adapter);
    h().step();
    Button* item = grid->getButtons()[1].get();
    h().tapScene(centreOf(item));
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(grid->getAdapter(), nullptr);
    EXPECT_TRUE(grid->getButtons().empty());
    EXPECT_TRUE(grid->getContainer()->getChildren().empty());
    h().step();
    // Nothing of the old items answers any more.
    clicked = -1;
    h().tapScene(grid->convertToWorldSpace(Vec2(80, 300)));
    EXPECT_EQ(clicked, -1);
}

GAMETEST_ON_PHONE_AND_TABLET(GridViewTest);

}  // namespace
