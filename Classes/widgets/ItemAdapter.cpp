/*
 * Keeps a copy of the names and builds a new button per request; an index outside them gives null.
 */
#include "widgets/ItemAdapter.h"

#include "widgets/Button.h"

ItemAdapter* ItemAdapter::create(const std::vector<std::string>& names) {
    auto* adapter = new ItemAdapter();
    adapter->_names = names;
    adapter->autorelease();
    return adapter;
}

Button* ItemAdapter::getItem(int index) {
    if (index < 0 || index >= getCount()) return nullptr;
    return Button::create(_names[index]);
}
