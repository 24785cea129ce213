// The dress-up step: a rail of dresses or suits slides in, a tap puts a garment on the
// figure; the first next press swaps the rail for a bar of accessory categories whose
// items dress the figure further; the second stores the look and returns to the map.
#pragma once

#include <vector>

#include "framework/Step.h"
#include "lace/lace.h"
#include "widgets/ButtonTouchListener.h"

class Button;
class ClothesRail;
class Human;
class ItemList;

class BaseDressLayer : public Step, public ButtonTouchListener {
public:
    enum Tags { kClothList = 1, kCategoryBar = 2, kItemList = 3, kNextButton = 99 };

    [[nodiscard]] static BaseDressLayer* create();
    [[nodiscard]] bool init() override;

    // The item click of the rail, the category bar and the item list.
    virtual void itemClick(Button* button, int index, ItemList* list);
    // The next button.
    void touchEnd(Button* button, int tag, lace::Touch* touch) override;

    Human* getFigure() const { return _figure; }
    ClothesRail* getClothList() const { return _clothList; }
    ItemList* getItemList() const { return _itemList; }
    lace::Sprite* getTable() const { return _table; }
    lace::Sprite* getItemFrame() const { return _itemFrame; }
    int getSelectedCategory() const { return _selectedCategory; }
    bool isNextPressed() const { return _nextPressed; }

    // What a player presses here, for autoplay and tests: the garments in the rail's order,
    // the category buttons, the items of the open category bottom to top (each empty while
    // not shown), and next; the rail and the bar take no finger well while they slide in.
    bool hasRail() const { return _clothList != nullptr; }
    bool isRailSliding() const;
    std::vector<Button*> getGarments() const;
    bool isCategoryBarSliding() const;
    std::vector<Button*> getCategoryButtons() const;
    std::vector<Button*> getItemButtons() const;
    Button* getNextButton() const;

    // How far below its canvas place the dressing stage stands (the mirror, the figure, the
    // rail and its rod, the item list): on 3:4 the tallest hair would touch the top edge, and
    // on tall phones the floor under the figure would fill the bottom third. The category
    // bar, the table and the next button keep to the bottom edge.
    static float stageDrop();

protected:
    BaseDressLayer() = default;
    void onShown() override;
    void buildClothList(float dt);

    Human* _figure = nullptr;              // a child
    ClothesRail* _clothList = nullptr;  // a child until it has slid out
    lace::Sprite* _table = nullptr;
    lace::Sprite* _itemFrame = nullptr;
    int _selectedCategory = -1;
    ItemList* _itemList = nullptr;
    bool _nextPressed = false;
};
