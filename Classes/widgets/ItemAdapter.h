// Makes the item buttons of a list from a list of picture names, one picture an item.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lace/lace.h"

class Button;
class ItemList;

// What a list calls when one of its items is tapped: the item, its index, the list.
using ItemClick = std::function<void(Button*, int, ItemList*)>;

class ItemAdapter : public lace::Ref {
public:
    // Never null: an adapter only holds names (each button is made as it is asked for).
    [[nodiscard]] static ItemAdapter* create(const std::vector<std::string>& names);
    ~ItemAdapter() override = default;

    // A new button of names[index]; its texture is made outside the texture cache.
    [[nodiscard]] virtual Button* getItem(int index);
    virtual void setItemClick(const ItemClick& click) { _itemClick = click; }
    virtual ItemClick getItemClick() { return _itemClick; }
    virtual void setItemList(ItemList* list) { _list = list; }

    int getCount() const { return static_cast<int>(_names.size()); }
    const std::vector<std::string>& getNames() const { return _names; }

protected:
    ItemAdapter() = default;

    std::vector<std::string> _names;
    ItemClick _itemClick;
    ItemList* _list = nullptr;  // not owned
};
