/*
 * Keeps at most one item of a list selected by swapping pictures on the list's buttons. A tap runs
 * the adapter's own item click first, which updates the selection, and then the screen's handler.
 * An index means the same item in both name lists and in the list's buttons.
 */
#include "widgets/ChangeBtnAdapter.h"

#include "widgets/Button.h"
#include "widgets/MyScollView.h"

ChangeBtnAdapter* ChangeBtnAdapter::create(const std::vector<std::string>& names,
                                           const std::vector<std::string>& selectedNames) {
    auto* adapter = new ChangeBtnAdapter();
    adapter->_names = names;
    adapter->_selectedNames = selectedNames;
    adapter->_itemClick = [adapter](Button* b, int i, MyScollView* l) {
        adapter->chaneBtnClick(b, i, l);
    };
    adapter->autorelease();
    return adapter;
}

Button* ChangeBtnAdapter::getItem(int index) {
    if (index < 0 || index >= getCount()) return nullptr;
    return Button::createWithCache(_names[index]);
}

void ChangeBtnAdapter::showPicture(int index, const std::string& picture) {
    if (!_list) return;
    const auto& buttons = _list->getButtons();
    if (index < 0 || index >= static_cast<int>(buttons.size())) return;
    auto* frameSource = lace::Sprite::create(picture);
    // The new sprite only supplies its frame; if the picture fails to load, the button keeps the
    // one it has.
    if (frameSource) buttons[index]->setSpriteFrame(frameSource->getSpriteFrame());
}

void ChangeBtnAdapter::chaneBtnClick(Button* button, int index, MyScollView* list) {
    // The old item is reset before _selected changes. With 2 selected, a tap on 4 resets 2 and
    // selects 4; a second tap on 4 resets it and leaves -1.
    if (_selected >= 0 && _selected < getCount()) showPicture(_selected, _names[_selected]);
    if (index == _selected) {
        _selected = -1;
    } else {
        _selected = index;
        // An item without a selected picture still becomes the selection, with its normal picture.
        if (index >= 0 && index < static_cast<int>(_selectedNames.size()))
            showPicture(index, _selectedNames[index]);
    }
    // Called last, so getSelected already gives the new state, -1 after a deselect.
    if (_screenClick) _screenClick(button, index, list);
}

void ChangeBtnAdapter::click() {
    if (_selected >= 0 && _selected < getCount() && _list)
        showPicture(_selected, _names[_selected]);
    _selected = -1;
}
