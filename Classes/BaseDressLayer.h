// The dress-up step: a rail of dresses or suits slides in, a tap puts a garment on the
// figure; the first next press swaps the rail for a bar of accessory categories whose
// items dress the figure further; the second stores the look and returns to the map.
#pragma once

#include "framework/BaseStepLayer.h"
#include "lace/lace.h"
#include "widgets/ButtonTouchLisnter.h"

class Button;
class ClothScollView;
class Human;
class MyScollView;

class BaseDressLayer : public BaseStepLayer, public ButtonTouchLisnter {
public:
    enum Tags { kClothList = 1, kCategoryBar = 2, kItemList = 3, kNextButton = 99 };

    static BaseDressLayer* create();
    bool init() override;
    void onResume() override;
    void onExit() override;

    // The item click of the rail, the category bar and the item list.
    virtual void itemClick(Button* button, int index, MyScollView* list);
    // The next button.
    void touchEnd(Button* button, int tag, lace::Touch* touch) override;

    Human* getFigure() const { return _figure; }
    ClothScollView* getClothList() const { return _clothList; }
    MyScollView* getItemList() const { return _itemList; }
    lace::Sprite* getTable() const { return _table; }
    lace::Sprite* getItemFrame() const { return _itemFrame; }
    int getSelectedCategory() const { return _selectedCategory; }
    bool isNextPressed() const { return _nextPressed; }

protected:
    BaseDressLayer() = default;
    void buildClothList(float dt);

    bool _firstResume = true;
    Human* _figure = nullptr;              // a child
    ClothScollView* _clothList = nullptr;  // a child until it has slid out
    lace::Sprite* _table = nullptr;
    lace::Sprite* _itemFrame = nullptr;
    int _selectedCategory = -1;
    MyScollView* _itemList = nullptr;
    bool _nextPressed = false;
};
