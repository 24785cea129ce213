/*
 * Builds the buttons for one category's pictures and passes their clicks on to the screen's
 * callback.
 */
#include "widgets/CategoryAdapter.h"

#include "widgets/Button.h"
#include "widgets/Captions.h"
#include "widgets/ItemCategory.h"

CategoryAdapter* CategoryAdapter::create(int category) {
    auto* adapter = new CategoryAdapter();
    adapter->_names = ItemCategory::getInstance().getFilePath(category);
    // Reads _screenClick at the time of the click, so setItemClick may come after create, and a
    // click with none set is ignored.
    adapter->_itemClick = [adapter](Button* b, int i, ItemList* l) {
        if (adapter->_screenClick) adapter->_screenClick(b, i, l);
    };
    adapter->autorelease();
    return adapter;
}

Button* CategoryAdapter::getItem(int index) {
    if (index < 0 || index >= getCount()) return nullptr;
    int category = ItemCategory::getInstance().getCurrentCategory();
    // Here the picture itself is the button, with no background or caption.
    if (category == 18 || category == 19) return Button::create(_names[index]);
    const char* background = (category >= 10 && category <= 17) ? "box2.png" : "category.png";
    Button* item = Button::createWithCache(background);
    if (!item) return nullptr;
    // If the icon cannot be made, the bare background is still returned, so the index keeps a
    // button.
    if (auto* icon = lace::Sprite::create(_names[index])) {
        icon->setAnchorPoint(lace::Vec2(0.5f, 0.5f));
        const auto& size = item->getContentSize();
        icon->setPosition(size.width / 2, size.height / 2);
        Captions::addTo(icon, _names[index]);
        item->addChild(icon, 0);
    }
    return item;
}
