/*
 * Copies a list of picture names and builds a fresh button from one on request, null for an index
 * outside it.
 */
#include "widgets/MyBaseAdapter.h"

#include "widgets/Button.h"

MyBaseAdapter* MyBaseAdapter::create(const std::vector<std::string>& names) {
    auto* adapter = new MyBaseAdapter();
    adapter->_names = names;
    adapter->autorelease();
    return adapter;
}

Button* MyBaseAdapter::getItem(int index) {
    if (index < 0 || index >= getCount()) return nullptr;
    return Button::create(_names[index]);
}
