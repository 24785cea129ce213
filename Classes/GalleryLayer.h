// The favorites gallery the main menu opens over itself (z 4): a panel with the saved
// favorites as a two-column grid of framed thumbnails; a tap shows one large, from where
// back returns to the grid and delete, once confirmed, removes it from storage. The close
// button and the back key close the gallery from either state. Nothing is kept between
// openings: the favorites are read from storage each time.
#pragma once

#include <string>
#include <vector>

#include "framework/DialogClick.h"
#include "framework/EventLayer.h"
#include "widgets/ButtonTouchListener.h"

class Button;
class FavoriteAdapter;
class GridView;
class ItemList;

class GalleryLayer : public EventLayer, public ButtonTouchListener, public DialogClick {
public:
    enum Tag { kClose = 0, kBackToGrid = 1, kDelete = 2, kEmpty = 97, kLargeFrame = 98 };

    [[nodiscard]] static GalleryLayer* create();
    [[nodiscard]] bool init() override;
    void onEnter() override;
    // Brings in the thumbnails that scroll into view.
    void update(float dt) override;

    void touchEnd(Button* button, int tag, lace::Touch* touch) override;
    void DialogBtnClick(Dialog* dialog, int tag, int button) override;
    // Closes the gallery.
    virtual bool onBack();
    // Shows favorite index large.
    void itemClick(Button* button, int index, ItemList* list);

    // What the tests and the menu look at.
    lace::Sprite* getFrame() const { return _frame; }
    GridView* getGrid() const { return _grid; }
    EventLayer* getViewerBlocker() const { return _viewerBlocker; }
    int getSelected() const { return _selected; }
    const std::vector<std::string>& getPictures() const { return _pictures; }
    const std::vector<std::string>& getThumbnails() const { return _thumbnails; }

protected:
    void showEmptyIfNone();
    GalleryLayer() = default;
    void backToGrid();
    // Deletes the favorite shown large; a delete that fails is said, and what is still
    // stored stays in the grid.
    void deleteSelected();
    void showDeleteFailed();

    int _selected = -1;
    std::vector<std::string> _pictures;
    std::vector<std::string> _thumbnails;
    lace::Sprite* _frame = nullptr;
    GridView* _grid = nullptr;
    EventLayer* _viewerBlocker = nullptr;
    FavoriteAdapter* _adapter = nullptr;  // held by the grid
};
