/*
 * Gives a list at most one selected item, shown by swapping pictures on buttons that already
 * exist. A tap runs through the adapter's own click handler, which updates the selection and then
 * passes the tap on to the screen's handler.
 */
#include "widgets/SelectableAdapter.h"

#include "widgets/Button.h"
#include "widgets/ItemList.h"

SelectableAdapter* SelectableAdapter::create(const std::vector<std::string>& names,
                                           const std::vector<std::string>& selectedNames) {
    auto* adapter = new SelectableAdapter();
    adapter->_names = names;
    adapter->_selectedNames = selectedNames;
    // Captures the plain pointer: the adapter owns this function, so a counted reference here
    // would keep it alive forever.
    adapter->_itemClick = [adapter](Button* b, int i, ItemList* l) {
        adapter->chaneBtnClick(b, i, l);
    };
    adapter->autorelease();
    return adapter;
}

Button* SelectableAdapter::getItem(int index) {
    if (index < 0 || index >= getCount()) return nullptr;
    return Button::createWithCache(_names[index]);
}

void SelectableAdapter::showPicture(int index, const std::string& picture) {
    if (!_list) return;
    const auto& buttons = _list->getButtons();
    if (index < 0 || index >= static_cast<int>(buttons.size())) return;
    // The sprite is made only to get a frame from the file; if that fails the button keeps its
    // picture.
    auto* frameSource = lace::Sprite::create(picture);
    if (frameSource) buttons[index]->setSpriteFrame(frameSource->getSpriteFrame());
}

void SelectableAdapter::chaneBtnClick(Button* button, int index, ItemList* list) {
    // With _selected at 2, a tap on 5 makes it 5, and another tap on 5 makes it -1.
    if (_selected >= 0 && _selected < getCount()) showPicture(_selected, _names[_selected]);
    if (index == _selected) {
        _selected = -1;
    } else {
        _selected = index;
        if (index >= 0 && index < static_cast<int>(_selectedNames.size()))
            showPicture(index, _selectedNames[index]);
    }
    if (_screenClick) _screenClick(button, index, list);
}

void SelectableAdapter::click() {
    if (_selected >= 0 && _selected < getCount() && _list)
        showPicture(_selected, _names[_selected]);
    _selected = -1;
}
