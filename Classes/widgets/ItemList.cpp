#include "widgets/ItemList.h"

#include <algorithm>

#include "framework/Create.h"
#include "widgets/Button.h"
#include "widgets/ItemAdapter.h"

ItemList* ItemList::create(float width, float height) {
    return initAndAutorelease(new ItemList(), &ItemList::initList, width, height);
}

ItemList::~ItemList() = default;

bool ItemList::initList(float width, float height) {
    if (!ScrollView::init()) return false;
    // Screens place lists by an anchor of their choosing.
    setIgnoreAnchorPointForPosition(false);
    _viewWidth = width;
    _viewHeight = height;
    setViewSize(lace::Size(width, height));
    return true;
}

void ItemList::setAdapter(ItemAdapter* adapter) {
    _adapter = adapter;
    setDelegate(this);
    if (!adapter) return;
    adapter->setItemList(this);
    _buttons.clear();

    float x = _marginLeft, y = _marginBottom, cross = 0;
    auto place = [&](int index) -> Button* {
        Button* item = adapter->getItem(index);
        if (!item) return nullptr;
        item->setOnClickListener(this);
        item->setTag(index);
        item->setAnchorPoint(lace::Vec2(0, 0));
        item->setPosition(x, y);
        getContainer()->addChild(item);
        _buttons.emplace_back(item);
        return item;
    };
    const int count = adapter->getCount();
    if (getDirection() == Direction::VERTICAL) {
        for (int index = count - 1; index >= 0; --index) {
            if (Button* item = place(index)) {
                y += _space + item->getContentSize().height;
                cross = std::max(cross, item->getContentSize().width);
            }
        }
        setContentSize(lace::Size(x + cross + _marginRight, _marginTop + y));
        setContentOffset(lace::Vec2(0, _viewHeight - getContentSize().height), false);
    } else {
        for (int index = 0; index < count; ++index) {
            if (Button* item = place(index)) {
                x += _space + item->getContentSize().width;
                cross = std::max(cross, item->getContentSize().height);
            }
        }
        setContentSize(lace::Size(x + _marginRight, _marginBottom + cross + _marginTop));
        setContentOffset(lace::Vec2(0, 0), false);
    }
}

void ItemList::changeAdapter(ItemAdapter* adapter) {
    // Keep it alive: it may be the adapter attached now, whose last holder is this list.
    lace::RefPtr<ItemAdapter> keep(adapter);
    // The tap that asked for the change may come from one of the old items (a grid closes
    // when one of its items is chosen): they and their adapter stay to the end of the frame.
    for (lace::Ref* old :
         {static_cast<lace::Ref*>(getContainer()), static_cast<lace::Ref*>(_adapter.get())}) {
        if (!old) continue;
        old->retain();
        old->autorelease();
    }
    stopDeceleration();
    stopAnimatedContentOffset();
    cancelDrag();
    _buttons.clear();
    setContainer(lace::Node::create());
    setAdapter(adapter);
}

bool ItemList::touchDown(Button* /*button*/, int /*tag*/, lace::Touch* touch) {
    lace::Vec2 p = convertToNodeSpace(touch->getLocation());
    if (!lace::Rect(0, 0, _viewWidth, _viewHeight).containsPoint(p)) return false;
    // Content still gliding under the finger: the scroll view catches it on this touch,
    // so no later step would mark the touch as a scroll; it is one already.
    _scrolled = isDecelerating() || isAnimating();
    return true;
}

void ItemList::touchEnd(Button* button, int tag, lace::Touch* /*touch*/) {
    if (_scrolled) return;
    if (!_adapter) return;
    ItemClick click = _adapter->getItemClick();
    if (click) click(button, tag, this);
}

void ItemList::scrollViewDidScroll(lace::ScrollView* /*view*/) {
    _scrolled = true;
}

std::vector<Button*> buttonsOf(const ItemList* list) {
    std::vector<Button*> buttons;
    if (list)
        for (const auto& b : list->getButtons())
            buttons.push_back(b.get());
    return buttons;
}
