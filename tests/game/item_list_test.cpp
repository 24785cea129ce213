// The item list: layout numbers, tap versus scroll, items partly outside the window,
// and the three adapters.
#include "widget_fixtures.h"
#include "widgets/Button.h"
#include "widgets/CategoryAdapter.h"
#include "widgets/SelectableAdapter.h"
#include "widgets/ItemCategory.h"
#include "widgets/ItemAdapter.h"
#include "widgets/ItemList.h"

using lace::Vec2;

namespace {

// Gives each test solid pictures on disk, a list at a known place and a record of clicks. Call
// writeItems before building an adapter, because the items take their pictures and sizes from
// those files.
class ItemListTest : public gametest::SceneFixture {
protected:
    // Items n0.png .. n9.png (and selected pictures s0 .. s9) of w x h.
    void writeItems(int w, int h) {
        for (const auto& n : names("n", 10))
            gametest::writeSolid(_dir / n, w, h);
        for (const auto& n : names("s", 10))
            gametest::writeSolid(_dir / n, w, h, lace::Color4B(20, 200, 20, 255));
    }
    static std::vector<std::string> names(const char* prefix, int n) {
        std::vector<std::string> v;
        char buf[64];
        for (int i = 0; i < n; ++i) {
            std::snprintf(buf, sizeof buf, "%s%d.png", prefix, i);
            v.emplace_back(buf);
        }
        return v;
    }
    // A list with its bottom-left corner at (100, 100) of the scene.
    ItemList* addList(float w, float h, lace::ScrollView::Direction d) {
        ItemList* list = ItemList::create(w, h);
        // EXPECT rather than ASSERT, because a fatal gtest assertion needs a function that returns
        // void.
        EXPECT_NE(list, nullptr);
        // With the anchor at the corner, a point x inside the window lies at scene x = 100 + x,
        // which the tap tests count on.
        list->setAnchorPoint(Vec2(0, 0));
        list->setPosition(100, 100);
        list->setDirection(d);
        _scene->addChild(list);
        return list;
    }
    // The scene point at the centre of an item.
    static Vec2 centreOf(Button* b) {
        // Worked out from where the button is now, so after a scroll the same call gives a
        // different scene point.
        const auto& s = b->getContentSize();
        return b->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    }
    // An adapter that records the clicks it is handed.
    ItemAdapter* recordingAdapter(int n) {
        // Keep n at 10 or below: writeItems makes only n0.png to n9.png.
        ItemAdapter* a = ItemAdapter::create(names("n", n));
        a->setItemClick([this](Button*, int index, ItemList*) { clicks.push_back(index); });
        return a;
    }
    // Item indexes in the order they were clicked. Nothing empties it within a test, so a test
    // with several gestures must clear it between them.
    std::vector<int> clicks;
};

// The button vector runs from bottom to top, so its order is the reverse of the item indexes: slot
// 0 holds tag 2 at y 0, and slot 2 holds tag 0 at y 220. Each slot is 100 of picture plus 10 of
// space.
TEST_F(ItemListTest, VerticalThreeItemsStackFromTheBottomWithIndexZeroOnTop) {
    writeItems(80, 100);
    ItemList* list = addList(150, 200, lace::ScrollView::Direction::VERTICAL);
    list->setSpace(10);
    list->setAdapter(ItemAdapter::create(names("n", 3)));
    const auto& buttons = list->getButtons();
    ASSERT_EQ(buttons.size(), 3u);
    const int tags[] = {2, 1, 0};
    const float ys[] = {0, 110, 220};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[i]->getTag(), tags[i]);
        EXPECT_EQ(buttons[i]->getPosition(), Vec2(0, ys[i]));
        EXPECT_EQ(buttons[i]->getAnchorPoint(), Vec2(0, 0));
        EXPECT_EQ(buttons[i]->getParent(), list->getContainer());
    }
    // The width is the item's 80, not the window's 150. The height counts a space after every
    // item, the last one too: 3 * (100 + 10) = 330.
    EXPECT_EQ(list->getContentSize(), lace::Size(80, 330));
    // The first offset shows the top of the content: item 0, under the trailing space.
    EXPECT_EQ(list->getContentOffset(), Vec2(0, -130));
    // Item 0's top edge is at 220 + 100 = 320 in the content; the offset of -130 brings it to 190,
    // which is 10 below the top of the 200-high window.
    EXPECT_FLOAT_EQ(list->convertToNodeSpace(buttons[2]->convertToWorldSpace(Vec2(0, 100))).y, 190);
}

TEST_F(ItemListTest, HorizontalLayoutWithMarginsKeepsTheTrailingSpace) {
    writeItems(100, 60);
    ItemList* list = addList(300, 120, lace::ScrollView::Direction::HORIZONTAL);
    list->setSpace(20);
    list->setMarginLeft(7);
    list->setMarginRight(80);
    list->setMarginBottom(5);
    list->setMarginTop(3);
    list->setAdapter(ItemAdapter::create(names("n", 4)));
    const auto& buttons = list->getButtons();
    ASSERT_EQ(buttons.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons[i]->getTag(), i);
        // The left margin comes once and each step is 100 + 20, so the items start at 7, 127, 247
        // and 367. The bottom margin lifts them all to y 5.
        EXPECT_EQ(buttons[i]->getPosition(), Vec2(7 + 120.0f * i, 5));
    }
    // This comes to 567 by 68: the space after the fourth item stays in, between that item and the
    // right margin.
    EXPECT_EQ(list->getContentSize(), lace::Size(7 + 4 * 120 + 80, 5 + 60 + 3));
    EXPECT_EQ(list->getContentOffset(), Vec2(0, 0));
}

TEST_F(ItemListTest, EmptyOrNullAdapterLeavesOnlyTheMargins) {
    writeItems(100, 60);
    ItemList* list = addList(300, 120, lace::ScrollView::Direction::HORIZONTAL);
    list->setMarginLeft(10);
    list->setMarginRight(15);
    // No items means no spaces either, so the width is just 10 + 15.
    list->setAdapter(ItemAdapter::create({}));
    EXPECT_TRUE(list->getButtons().empty());
    EXPECT_EQ(list->getContentSize().width, 25);
    // A null adapter is allowed: the list forgets the old one and still has a container, now
    // without children.
    list->changeAdapter(nullptr);
    EXPECT_EQ(list->getAdapter(), nullptr);
    EXPECT_TRUE(list->getContainer()->getChildren().empty());
}

TEST_F(ItemListTest, TapIsAClickButAScrollDuringTheTouchIsNot) {
    writeItems(100, 60);
    // The gestures can be lambdas without captures because centreOf is static and the harness and
    // the button come in as arguments.
    struct Case {
        const char* name;
        std::function<void(lace::test::Harness&, Button*)> gesture;
        bool clicked;
    };
    const std::vector<Case> cases = {
        {"tap", [](lace::test::Harness& h, Button* b) { h.tapScene(centreOf(b)); }, true},
        {"finger stays nearly still",
         [](lace::test::Harness& h, Button* b) {
             // A drift of 3 units between press and lift still counts as a tap.
             h.downScene(centreOf(b));
             h.moveScene(centreOf(b) + Vec2(3, 0));
             h.upScene(centreOf(b) + Vec2(3, 0));
         },
         true},
        {"drag past the threshold, lifted on the same item",
         [](lace::test::Harness& h, Button* b) {
             // Kept before the drag, since centreOf(b) follows the item as the list scrolls. The
             // finger moves 20 units in steps of 5, and the lift then asks for the item's new
             // centre, so only the scroll can be what cancels the click.
             Vec2 start = centreOf(b);
             h.downScene(start);
             for (int i = 1; i <= 4; ++i)
                 h.moveScene(start - Vec2(5.0f * i, 0));
             h.step(10);  // the finger rests: no fling
             h.upScene(centreOf(b));
         },
         false},
        {"tap while the list is still decelerating",
         [](lace::test::Harness& h, Button* b) {
             Vec2 start = centreOf(b);
             // 150 units in a tenth of a second leaves the list moving after the lift, and two
             // frames are too few for it to come to rest.
             h.dragScene(start, start - Vec2(150, 0), 0.1);
             h.step(2);
             // A fixed point in the window, which spans x 100 to 400 and y 100 to 160, because the
             // items are still sliding under it.
             h.tapScene(Vec2(250, 130));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        ItemList* list = addList(300, 60, lace::ScrollView::Direction::HORIZONTAL);
        // Ten items of 100 make 1000 of content in a window of 300, so there is room for the drags
        // to scroll.
        list->setAdapter(recordingAdapter(10));
        h().step();
        Button* item1 = list->getButtons()[1].get();
        c.gesture(h(), item1);
        if (c.clicked) {
            EXPECT_EQ(clicks, std::vector<int>{1});
        } else {
            EXPECT_TRUE(clicks.empty());
        }
        // The next case puts its list in the same place, so this one has to go or both would lie
        // under the finger.
        list->removeFromParent();
        h().step();
    }
}

TEST_F(ItemListTest, AnItemPartlyOutsideTheWindowTakesTouchesOnlyInsideIt) {
    writeItems(100, 60);
    // Item 2 spans 200..300 of the content; the window ends at 250.
    ItemList* list = addList(250, 60, lace::ScrollView::Direction::HORIZONTAL);
    list->setAdapter(recordingAdapter(3));
    h().step();
    // Scene x 380 is over item 2 but past the window's right edge at 350, so the touch must not
    // count. The tap at 320 below hits the same item inside the window.
    h().tapScene(Vec2(100 + 280, 130));
    EXPECT_TRUE(clicks.empty());
    h().tapScene(Vec2(100 + 220, 130));
    EXPECT_EQ(clicks, std::vector<int>{2});
}

TEST_F(ItemListTest, SelectableAdapterSelectsOneAndASecondTapDeselects) {
    writeItems(100, 60);
    // Six items of 100 fit in 700, so every one can be tapped without scrolling.
    ItemList* list = addList(700, 60, lace::ScrollView::Direction::HORIZONTAL);
    SelectableAdapter* adapter = SelectableAdapter::create(names("n", 6), names("s", 6));
    std::vector<int> screenClicks;
    adapter->setItemClick([&](Button*, int index, ItemList* l) {
        EXPECT_EQ(l, list);
        screenClicks.push_back(index);
    });
    list->setAdapter(adapter);
    h().step();
    // Looks the button up afresh on each call, so it doesn't rely on the list keeping the same
    // button objects after a selection.
    auto picture = [&](int i) { return list->getButtons()[i]->getPictureName(); };

    h().tapScene(centreOf(list->getButtons()[2].get()));
    EXPECT_EQ(adapter->getSelected(), 2);
    EXPECT_EQ(picture(2), "s2.png");
    // Selecting another item must also give the previous one its plain picture back, which is why
    // picture(2) is checked again.
    h().tapScene(centreOf(list->getButtons()[4].get()));
    EXPECT_EQ(adapter->getSelected(), 4);
    EXPECT_EQ(picture(2), "n2.png");
    EXPECT_EQ(picture(4), "s4.png");
    h().tapScene(centreOf(list->getButtons()[4].get()));
    EXPECT_EQ(adapter->getSelected(), -1);
    EXPECT_EQ(picture(2), "n2.png");
    EXPECT_EQ(picture(4), "n4.png");
    // The screen's handler hears every tap, including the second one on item 4 that only deselects
    // it.
    EXPECT_EQ(screenClicks, (std::vector<int>{2, 4, 4}));

    h().tapScene(centreOf(list->getButtons()[1].get()));
    // Called with item 1 selected, this clears the selection and restores the plain picture
    // without a tap.
    adapter->click();
    EXPECT_EQ(adapter->getSelected(), -1);
    EXPECT_EQ(picture(1), "n1.png");
}

TEST_F(ItemListTest, ChangeAdapterWithTheSameAdapterRebuildsEveryItem) {
    writeItems(100, 60);
    ItemList* list = addList(300, 60, lace::ScrollView::Direction::HORIZONTAL);
    ItemAdapter* adapter = recordingAdapter(5);
    list->setAdapter(adapter);
    std::vector<Button*> before;
    // These old pointers are only compared and never followed, as the list may drop its buttons
    // during the change.
    for (const auto& b : list->getButtons())
        before.push_back(b.get());
    lace::Node* oldContainer = list->getContainer();
    // Holding the old container keeps getParent() below valid and stops a new container from being
    // created at the same address, which would spoil the comparison. The release further down
    // balances it.
    oldContainer->retain();
    list->changeAdapter(adapter);
    ASSERT_EQ(list->getButtons().size(), 5u);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NE(list->getButtons()[i].get(), before[i]);
    EXPECT_NE(list->getContainer(), oldContainer);
    EXPECT_EQ(oldContainer->getParent(), nullptr);
    oldContainer->release();
    EXPECT_EQ(list->getAdapter(), adapter);
    h().step();
    h().tapScene(centreOf(list->getButtons()[1].get()));
    // Exactly one entry shows that the rebuilt item still reaches the handler and that the old
    // item doesn't answer as well.
    EXPECT_EQ(clicks, std::vector<int>{1});
}

class CategoryAdapterTest : public gametest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        lace::FileUtils* files = lace::FileUtils::getInstance();
        // Catalogue names such as mask/icon_mask0.png leave out the folder above them, so both the
        // root and the search paths must be set before any item is made.
        files->setResourceRoot(ORVANTA_RESOURCES_DIR);
        files->setSearchPaths({"button", "images", "images/bg", "images/cake", "images/dressup",
                               "images/makeup", "images/card", "btn_decoration", "particle",
                               "sound"});
    }
};

TEST_F(CategoryAdapterTest, ItemsAreIconsOnTheBackgroundOfTheirKind) {
    struct Case {
        int category;
        const char* background;  // "" = the icon is the button
    };
    const Case cases[] = {{1, "category.png"},
                          {9, "category.png"},
                          {13, "box2.png"},
                          {17, "box2.png"},
                          {18, ""},
                          {19, ""},
                          {24, "category.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        CategoryAdapter* adapter = CategoryAdapter::create(c.category);
        // Has to come before the getFilePath call below, which sets the current category itself
        // and would hide an adapter that doesn't.
        EXPECT_EQ(ItemCategory::getInstance().getCurrentCategory(), c.category);
        auto names = ItemCategory::getInstance().getFilePath(c.category);
        ASSERT_EQ(adapter->getCount(), static_cast<int>(names.size()));
        // Index 1 rather than 0, so an adapter that ignored the index and gave the first item
        // would fail.
        Button* item = adapter->getItem(1);
        ASSERT_NE(item, nullptr);
        if (*c.background == 0) {
            EXPECT_EQ(item->getPictureName(), names[1]);
            EXPECT_TRUE(item->getChildren().empty());
        } else {
            EXPECT_EQ(item->getPictureName(), c.background);
            ASSERT_EQ(item->getChildren().size(), 1u);
            auto* icon = dynamic_cast<lace::Sprite*>(item->getChildren()[0]);
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->getPictureName(), names[1]);
            EXPECT_EQ(icon->getPosition(),
                      Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2));
        }
    }
}

TEST_F(CategoryAdapterTest, AClickReachesTheScreenWithTheItemsIndex) {
    ItemList* list = ItemList::create(150, 508);
    list->setDirection(lace::ScrollView::Direction::VERTICAL);
    list->setAnchorPoint(Vec2(0, 0));
    list->setPosition(200, 200);
    CategoryAdapter* adapter = CategoryAdapter::create(4);
    std::vector<int> got;
    adapter->setItemClick([&](Button*, int index, ItemList*) { got.push_back(index); });
    list->setAdapter(adapter);
    _scene->addChild(list);
    h().step();
    // A vertical list stores its buttons from bottom to top, so the last one is item 0. The list
    // opens at the top of its content, so that item can be tapped without scrolling.
    Button* top = list->getButtons().back().get();
    ASSERT_EQ(top->getTag(), 0);
    const auto& s = top->getContentSize();
    h().tapScene(top->convertToWorldSpace(Vec2(s.width / 2, s.height / 2)));
    EXPECT_EQ(got, std::vector<int>{0});
}

}  // namespace
