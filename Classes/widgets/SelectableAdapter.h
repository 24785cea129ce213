// Items with a normal and a selected picture; at most one item is selected, and a
// second tap on it deselects it.
#pragma once

#include "widgets/ItemAdapter.h"

class SelectableAdapter : public ItemAdapter {
public:
    // Never null, as every adapter.
    [[nodiscard]] static SelectableAdapter* create(const std::vector<std::string>& names,
                                    const std::vector<std::string>& selectedNames);

    // Through the texture cache.
    [[nodiscard]] Button* getItem(int index) override;
    // Stores the screen's click; the item click stays the adapter's own.
    void setItemClick(const ItemClick& click) override { _screenClick = click; }
    // Clears the selection, giving the selected item its normal picture back.
    virtual void click();

    int getSelected() const { return _selected; }

protected:
    SelectableAdapter() = default;
    void chaneBtnClick(Button* button, int index, ItemList* list);
    // Shows picture on the list's item at index.
    void showPicture(int index, const std::string& picture);

    std::vector<std::string> _selectedNames;
    int _selected = -1;
    ItemClick _screenClick;
};
