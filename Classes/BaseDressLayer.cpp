/*
 * Runs the dressing screen in two phases that share one click handler. The layer locks input once
 * shown and builds the garment rail on the next tick; a garment tap then reveals the next button.
 * The first press of that button trades the rail for the category bar, and the second saves the
 * figure and leaves, with _nextPressed telling the presses apart. The rail, the bar and the item
 * list all report to itemClick, which tells them apart by tag, so a list needs its tag before it
 * can be clicked.
 */
#include "BaseDressLayer.h"

#include "GameControl.h"
#include "GameData.h"
#include "Man.h"
#include "SpriteHelper.h"
#include "Woman.h"
#include "framework/Create.h"
#include "framework/InputSwitch.h"
#include "framework/VisibleRect.h"
#include "framework/SoundPlayer.h"
#include "life/FigureLife.h"
#include "life/Lively.h"
#include "widgets/Button.h"
#include "widgets/CategoryAdapter.h"
#include "widgets/ClothesRail.h"
#include "widgets/ItemCategory.h"
#include "widgets/ItemAdapter.h"
#include "widgets/ItemList.h"
#include "widgets/AlphaButton.h"


namespace {

// The stage's drop: this on every shape, and this share of what a tall shape adds below the
// canvas.
constexpr float kStageDrop = 30;
constexpr float kStageDropShare = 0.5f;
// Past the rail's slide out (0.5 s) and its removal.
constexpr float kRailGone = 1.0f;

// A stage piece at its canvas place, dropped with the stage.
void placeOnStage(lace::Node* node, float x, float y, bool left = false, bool right = false) {
    VisibleRect::setPosition(node, x, y, false, false, left, right);
    // The order matters: setPosition writes the whole position, so a drop applied before it would
    // be lost.
    node->setPositionY(node->getPositionY() - BaseDressLayer::stageDrop());
}

}  // namespace

float BaseDressLayer::stageDrop() {
    // A top-left offset of 100 gives 30 + 100 * 0.5 = 80; an offset of 0 leaves the plain 30.
    return kStageDrop + VisibleRect::getTopLeftOffset().y * kStageDropShare;
}

BaseDressLayer* BaseDressLayer::create() {
    return initAndAutorelease(new BaseDressLayer(), &BaseDressLayer::init);
}

// Fails only when Step::init does. A picture that cannot be made is skipped and its member stays
// null, which is why the later methods test _table, _itemFrame and _figure before use.
bool BaseDressLayer::init() {
    // -1 stands for no category yet; with 0 here, the first tap on the first category would count
    // as a repeat and open nothing.
    _selectedCategory = -1;
    _nextPressed = false;
    if (!Step::init()) return false;

    if (AlphaButton* mirror = AlphaButton::create("mirro.png")) {
        mirror->setAnchorPoint(lace::Vec2(0, 0.5f));
        placeOnStage(mirror, 0, 613.5f, true);
        mirror->setSwallowTouches(true);
        mirror->setDownColor(lace::Color3B::WHITE);
        addChild(mirror, 0);
    }
    _table = lace::Sprite::create("table.png");
    if (_table) {
        _table->setAnchorPoint(lace::Vec2(0.5f, 0));
        VisibleRect::setPosition(_table, 384, 0, false, true, false, false);
        // Stays hidden until the first next press brings in the category bar.
        _table->setVisible(false);
        addChild(_table, 1);
    }
    _itemFrame = lace::Sprite::create("frame2.png");
    if (_itemFrame) {
        _itemFrame->setAnchorPoint(lace::Vec2(0.5f, 0));
        placeOnStage(_itemFrame, 658, 216, false, true);
        _itemFrame->setVisible(false);
        addChild(_itemFrame, 1);
    }
    // The casts give both branches one type: Woman* and Man* do not convert to each other, so the
    // conditional would not compile without them.
    _figure = GameData::isBride() ? static_cast<Human*>(Woman::create())
                                  : static_cast<Human*>(Man::create());
    if (_figure) {
        // The figure keeps its default place apart from the drop, so the drop is set directly and
        // not through placeOnStage.
        _figure->setPositionY(-stageDrop());
        addChild(_figure, 1);
        lively::dressFigure(_figure);
    }

    // Where the host's next button is on every screen, right of the category bar: at 320 it
    // came over the item list on 3:4.
    if (Button* next = Button::create("btn_next.png")) {
        VisibleRect::setPosition(next, 703, 150, false, true, false, true);
        next->setSwallowTouches(true);
        next->setOnClickListener(this);
        // Hidden and disabled together, so that the player cannot go on before picking a garment;
        // the rail's case in itemClick undoes both.
        next->setVisible(false);
        next->setEnable(false);
        addChild(next, 99, kNextButton);
    }
    return true;
}

void BaseDressLayer::onShown() {
    if (GameData::isBride()) {
        if (lace::Sprite* curtain = SpriteHelper::spriteCreateWithNoCache("curtain.png")) {
            VisibleRect::setPosition(curtain, 379, 663, true, false, true, false);
            curtain->setScale(VisibleRect::getRealDesignScale());
            addChild(curtain, -1);
        }
    }
    if (lace::Sprite* stick = lace::Sprite::create("stick.png")) {
        placeOnStage(stick, 384, 975);
        addChild(stick, -1);
    }
    setInput(false);
    // A delay of 0 runs the build on the next scheduler tick, not inside this call.
    scheduleOnce(&BaseDressLayer::buildClothList, 0);
}

void BaseDressLayer::buildClothList(float /*dt*/) {
    // The host's swap switched input back on after onShown; the rail is not there yet.
    setInput(false);
    _clothList = ClothesRail::create(580, 763);
    // With no rail to wait for, input goes back on at once; otherwise the screen would be left
    // locked.
    if (!_clothList) {
        setInput(true);
        return;
    }
    // The right edge is the anchor: at x 768 with a width of 580, the rail covers canvas x 188 to
    // 768.
    _clothList->setAnchorPoint(lace::Vec2(1, 0));
    placeOnStage(_clothList, 768, 248);
    _clothList->setTag(kClothList);
    // The callback holds a bare this, so it must not run after the layer has gone.
    _clothList->click = [this](Button* b, int i, ItemList* l) { itemClick(b, i, l); };
    addChild(_clothList, -1);
}

void BaseDressLayer::itemClick(Button* /*button*/, int index, ItemList* list) {
    // Without a figure even category taps are dropped, and the cases below can use _figure
    // unchecked.
    if (!list || !_figure) return;
    switch (list->getTag()) {
        case kClothList: {
            SoundPlayer::getInstance().playEffect("add.mp3");
            if (auto* next = dynamic_cast<Button*>(getChildByTag(kNextButton))) {
                next->setEnable(true);
                next->setVisible(true);
            }
            _figure->changeCloth(index);
            break;
        }
        case kCategoryBar: {
            if (_itemFrame && !_itemFrame->isVisible()) _itemFrame->setVisible(true);
            // A repeated tap leaves before the sound and the rebuild of the list, but after the
            // frame has been shown.
            if (index == _selectedCategory) return;
            SoundPlayer::getInstance().playEffect("select.mp3");
            const auto& bar = list->getButtons();
            // On the first choice the index is still -1 and there is no button to lower. The 25
            // here must equal the 25 added below, or the buttons would drift with each change.
            if (_selectedCategory >= 0 && _selectedCategory < static_cast<int>(bar.size())) {
                Button* old = bar[_selectedCategory].get();
                old->setPositionY(old->getPositionY() - 25);
            }
            _selectedCategory = index;
            if (index >= 0 && index < static_cast<int>(bar.size())) {
                Button* chosen = bar[index].get();
                chosen->setPositionY(chosen->getPositionY() + 25);
            }
            // Bride buttons 0 to 3 become categories 1 to 4, groom buttons 0 to 3 become 6 to 9.
            // The groom's third button, index 2, gives 8, the brooch case below.
            const int category = GameData::isBride() ? index + 1 : index + 6;
            CategoryAdapter* adapter = CategoryAdapter::create(category);
            adapter->setItemClick([this](Button* b, int i, ItemList* l) { itemClick(b, i, l); });
            // The list is laid out once; later categories only exchange its adapter.
            if (_itemList) {
                _itemList->changeAdapter(adapter);
            } else {
                _itemList = ItemList::create(150, 508);
                if (!_itemList) return;
                _itemList->setTag(kItemList);
                _itemList->setAnchorPoint(lace::Vec2(0.5f, 0));
                placeOnStage(_itemList, 677, 373, false, true);
                _itemList->setDirection(lace::ScrollView::Direction::VERTICAL);
                _itemList->setSpace(20);
                _itemList->setMarginBottom(20);
                _itemList->setMarginLeft(7.5f);
                _itemList->setAdapter(adapter);
                addChild(_itemList, 4);
            }
            break;
        }
        case kItemList: {
            SoundPlayer::getInstance().playEffect("add.mp3");
            // The category is read from the ItemCategory singleton, not from _selectedCategory, so
            // it has to match the items on show. Hair (1, 6) and neck (4, 7) serve both figures.
            switch (ItemCategory::getInstance().getCurrentCategory()) {
                case 1:
                case 6:
                    _figure->changeHair(index);
                    break;
                case 2:
                    _figure->changeVeil(index);
                    break;
                case 3:
                    _figure->changeGlove(index);
                    break;
                case 4:
                case 7:
                    _figure->changeNeck(index);
                    break;
                case 8:
                    _figure->changeBrooch(index);
                    break;
                case 9:
                    _figure->changeShoose(index);
                    break;
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
}

void BaseDressLayer::touchEnd(Button* /*button*/, int /*tag*/, lace::Touch* /*touch*/) {
    if (!_nextPressed) {
        _nextPressed = true;
        const bool woman = GameData::isBride();
        // The order of the icons is a contract with itemClick, which turns a button's position
        // into a category number: moving an icon means renumbering the cases there.
        std::vector<std::string> names =
            woman ? std::vector<std::string>{"icon_hair0.png", "icon_veil.png", "icon_glove.png",
                                             "icon_necklace.png"}
                  : std::vector<std::string>{"icon_hair1.png", "icon_necktie.png",
                                             "icon_brooch.png", "icon_shoes.png"};
        ItemAdapter* adapter = ItemAdapter::create(names);
        adapter->setItemClick([this](Button* b, int i, ItemList* l) { itemClick(b, i, l); });
        ItemList* bar = ItemList::create(768, 230);
        if (bar) {
            bar->setAnchorPoint(lace::Vec2(0.5f, 0));
            VisibleRect::setPosition(bar, 384, 115, false, true, false, false);
            bar->setDirection(lace::ScrollView::Direction::HORIZONTAL);
            bar->setMarginRight(80);
            bar->setAdapter(adapter);
            addChild(bar, 5);
            // The content starts shifted left by its reported width, and the half-second move
            // below brings it back to 0, so the buttons slide in from the left.
            bar->setContentOffset(lace::Vec2(-bar->getContentSize().width, 0));
        }
        if (_clothList) {
            _clothList->endView();
            // From here hasRail and isRailSliding answer false, although the rail may still be on
            // its way out.
            _clothList = nullptr;  // it removes itself
            // Its garments are a third of a phone's texture memory: they go once it has.
            scheduleOnce([](float) { lace::TextureCache::getInstance()->removeUnusedTextures(); },
                         kRailGone, "rail pictures");
        }
        if (bar) {
            bar->getContainer()->runAction(
                lace::EaseExponentialOut::create(lace::MoveTo::create(0.5f, lace::Vec2(0, 0))));
        }
        if (_table) _table->setVisible(true);
        if (bar) {
            // No member keeps the bar; this tag is how the category getters find it and how
            // itemClick recognises its clicks.
            bar->setTag(kCategoryBar);
            if (bar->getButtons().size() > 3) bar->getButtons()[3]->setSwallowTouches(true);
        }
        SoundPlayer::getInstance().playEffect("next.mp3");
        // Without this return the first press would go on to save the figure and leave.
        return;
    }
    if (_figure) {
        // Kept as it stands still, whatever it was doing.
        FigureLife::Still still;
        // Must run while still is alive, which ends with this block, and before the step is marked
        // done and left.
        _figure->saveHuman();
    }
    GameControl& control = GameControl::getInstance();
    control.markDone();
    control.goTo(StepId::Map, When::Now);
    SoundPlayer::getInstance().playEffect("next.mp3");
}

namespace {

// Any action on the list's container counts as sliding; a null list does not slide.
bool sliding(const ItemList* list) {
    return list && list->getContainer()->getNumberOfRunningActions() > 0;
}

}  // namespace

bool BaseDressLayer::isRailSliding() const {
    return sliding(_clothList);
}

std::vector<Button*> BaseDressLayer::getGarments() const {
    return buttonsOf(_clothList);
}

bool BaseDressLayer::isCategoryBarSliding() const {
    // Before the first next press the tag finds nothing, the cast passes the null on, and the
    // answer is false.
    return sliding(dynamic_cast<ItemList*>(getChildByTag(kCategoryBar)));
}

std::vector<Button*> BaseDressLayer::getCategoryButtons() const {
    return buttonsOf(dynamic_cast<ItemList*>(getChildByTag(kCategoryBar)));
}

std::vector<Button*> BaseDressLayer::getItemButtons() const {
    return buttonsOf(_itemList);
}

Button* BaseDressLayer::getNextButton() const {
    // A button returned here may still be hidden and disabled, since it exists from init on.
    return dynamic_cast<Button*>(getChildByTag(kNextButton));
}
