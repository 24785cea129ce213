// A scrolling strip of item buttons made by an adapter, laid out in one row or one
// column. A tap on an item is one item click, but only when the list did not scroll
// during the touch; an item scrolled out of the window does not take touches there.
#pragma once

#include <vector>

#include "lace/lace.h"
#include "lace/scene/ScrollView.h"
#include "lace/scene/ScrollViewDelegate.h"
#include "widgets/ButtonTouchListener.h"

class Button;
class ItemAdapter;

class ItemList : public lace::ScrollView,
                    public ButtonTouchListener,
                    public lace::ScrollViewDelegate {
public:
    [[nodiscard]] static ItemList* create(float width, float height);
    ~ItemList() override;

    void setSpace(float space) { _space = space; }
    void setMarginLeft(float m) { _marginLeft = m; }
    void setMarginRight(float m) { _marginRight = m; }
    void setMarginTop(float m) { _marginTop = m; }
    void setMarginBottom(float m) { _marginBottom = m; }

    // Attaches the adapter and lays its items out in the list's direction.
    virtual void setAdapter(ItemAdapter* adapter);
    // Throws the old items away with their container and lays out the adapter anew.
    void changeAdapter(ItemAdapter* adapter);
    ItemAdapter* getAdapter() const { return _adapter.get(); }
    ItemAdapter* getCurrAdapter() const { return _adapter.get(); }

    // The items in the order they were created (bottom to top for a vertical list).
    const std::vector<lace::RefPtr<Button>>& getButtons() const { return _buttons; }
    bool isScrolled() const { return _scrolled; }
    float getViewWidth() const { return _viewWidth; }
    float getViewHeight() const { return _viewHeight; }

    void touchEnd(Button* button, int tag, lace::Touch* touch) override;
    bool touchDown(Button* button, int tag, lace::Touch* touch) override;
    void scrollViewDidScroll(lace::ScrollView* view) override;

protected:
    ItemList() = default;
    [[nodiscard]] bool initList(float width, float height);

    std::vector<lace::RefPtr<Button>> _buttons;
    bool _scrolled = false;
    float _viewWidth = 0;
    float _viewHeight = 0;
    float _space = 0;
    float _marginLeft = 0;
    float _marginRight = 0;
    float _marginTop = 0;
    float _marginBottom = 0;
    lace::RefPtr<ItemAdapter> _adapter;
};

// The list's items as plain pointers, in its order (none for no list): what autoplay and the
// tests press.
std::vector<Button*> buttonsOf(const ItemList* list);
