// The frame the cake and card screens share: a reset button (bottom left) that asks first
// and then calls reset, a next button (bottom right) that calls next, a category list along
// the top and under it a four-column grid that opens for one category at a time. A chosen
// grid item reaches the screen's gridItemClick with its catalogue category, then the grid
// closes. The screen supplies the pictures, places and question in initNecessary and builds
// the list, the grid and the grid's touch blocker itself; the frame never leaves the step.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/Step.h"
#include "framework/StepId.h"
#include "framework/DialogClick.h"
#include "lace/lace.h"
#include "widgets/ButtonTouchListener.h"
#include "widgets/CategoryAdapter.h"
#include "widgets/SelectableAdapter.h"
#include "widgets/ImageColorSpace.h"

class BaseDecorationLayer;
class Button;
class DecorationMoveSprite;
class EventLayer;
class GridView;
class ItemList;

// Both buttons' listener and the reset dialog's.
class DecorationButtonClick : public ButtonTouchListener, public DialogClick {
public:
    explicit DecorationButtonClick(BaseDecorationLayer* owner) : _owner(owner) {}

    void touchEnd(Button* button, int tag, lace::Touch* touch) override;
    void DialogBtnClick(Dialog* dialog, int tag, int button) override;

private:
    BaseDecorationLayer* _owner;  // not owned
};

class BaseDecorationLayer : public Step {
public:
    enum ButtonTag { kResetButton = 1, kNextButton = 2 };
    static constexpr int kResetDialogTag = 10;
    static constexpr int kButtonZOrder = 60;

    [[nodiscard]] bool init() override;
    // The hint a child follows, while the screen is current.
    void onShown() override;

    virtual void reset() {}
    // The next button: the picture kept, the screen's progress marked, the picture zoomed in
    // and sent away, then the step it goes to (stepAfter) shown.
    void next();
    // The back key leaves at once, for where the screen was opened from; once next has run
    // the step leaves by itself.
    bool onBack() override;
    // The item click of the category list and of every grid adapter.
    virtual void itemClick(Button* button, int index, ItemList* list);
    virtual void gridItemClick(Button* /*button*/, int /*index*/, int /*category*/) {}
    // Sets the button pictures and places and the reset question.
    virtual void initNecessary() {}

    // The reset question, as the reset button opens it.
    void openResetDialog();

    // What the player presses here, for autoplay and tests.
    GridView* getItemGrid() const { return _itemGrid; }
    ItemList* getCategoryList() const { return _categoryList; }
    EventLayer* getGridBlocker() const { return _gridBlocker; }
    int getOpenCategory() const { return _openCategory; }
    const std::vector<int>& getCategoryIds() const { return _categoryIds; }
    Button* getResetButton() const { return _resetButton; }
    Button* getNextButton() const { return _nextButton; }
    const std::string& getResetMessage() const { return _resetMessage; }
    std::vector<Button*> getCategoryButtons() const;
    // The open category's items in index order (empty while the grid is closed).
    std::vector<Button*> getGridItems() const;
    // The overlay with the choice of cake or card, until one is chosen.
    EventLayer* getChooser() const { return _chooser; }
    std::vector<Button*> getChooserButtons() const;
    // Every extra, topper and sticker placed, in order of placing.
    const std::vector<lace::RefPtr<Button>>& getDecorations() const { return _decorations; }
    // After next, while the picture zooms before the step goes.
    bool isFinishing() const { return _finishing; }

    // Where a decoration screen goes when it is done or left: the ceremony when it was opened
    // from there (the game step reads Married until the screen's work counts), else a new map.
    static StepId stepAfter();

protected:
    BaseDecorationLayer() = default;
    ~BaseDecorationLayer() override;

    // The grid blocker, the category list with its pictures, the catalogue categories of
    // its buttons, and the empty four-column grid under it.
    void buildCategoryBar(const std::vector<std::string>& pictures,
                          const std::vector<std::string>& highlights, std::vector<int> ids);
    // The dimmed chooser with one button per place, pictures from pattern with the index,
    // tags the index, this screen's listener.
    void buildChooser(const char* pattern, const std::vector<lace::Vec2>& places, float scale,
                      ButtonTouchListener* listener);
    // The choice is made: the chooser goes (the button reporting it lies on it).
    void removeChooser();
    // Empties the grid and lets touches reach the decoration again.
    void closeGrid();
    // A chosen item has been applied: its category button is no longer highlighted.
    void clearCategoryHighlight();
    // A sticker from picture, swallowing touches, at a canvas point in container; null (and a
    // log line) when the picture is missing. The caller sets its limit and adds the sparkle.
    [[nodiscard]] DecorationMoveSprite* addSticker(lace::Node* container, int z, const std::string& picture,
                                     const lace::Vec2& at);
    void enableDecorations(bool enable);
    void removeDecorations();
    // The hue, saturation and brightness of key in a colour table; false (and a log line
    // naming the table) when the key is missing or not three numbers.
    static bool colourEntry(const lace::ValueMap& table, const std::string& key,
                            const char* tableName, int hsb[3]);
    // The stars over the finished picture.
    static void addFinishStars(lace::Node* container);
    // A screen's finish: the container zoomed about anchor to `zoom` in 0.8 s, held 0.8 s,
    // then sent `away`; off the screen before the swap when asked.
    struct Finish {
        lace::Node* container;
        lace::Vec2 anchor;
        float zoom;
        lace::FiniteTimeAction* away;
        bool offScreenBeforeSwap;
    };
    virtual Finish finish() = 0;
    // The decorated picture drawn and kept for the ceremony, before anything moves.
    virtual void keepPicture() = 0;
    // The end of next: everything but the decorated container goes, the container is shown
    // over a dimmed screen, scaled about anchor, and nothing can be touched any more.
    void showFinished(lace::Node* container, const lace::Vec2& anchor);
    // A canvas point, placed without edge flags.
    static void place(lace::Node* node, const lace::Vec2& canvas);
    // A picture recoloured for drawing: base holds straight colour; the result is
    // premultiplied (so soft edges keep their brightness) and flagged so.
    [[nodiscard]] lace::Sprite* recolouredSprite(lace::Image* base, int hue, int saturation, int brightness);

    std::string _resetMessage;
    GridView* _itemGrid = nullptr;       // a child
    ItemList* _categoryList = nullptr;  // a child
    lace::RefPtr<CategoryAdapter> _itemAdapter;
    lace::RefPtr<SelectableAdapter> _categoryAdapter;
    EventLayer* _gridBlocker = nullptr;  // a child
    std::vector<int> _categoryIds;
    int _openCategory = -1;
    ImageColorSpace _colorSpace;
    Button* _resetButton = nullptr;  // a child
    Button* _nextButton = nullptr;   // a child
    lace::Vec2 _resetPosition;
    lace::Vec2 _nextPosition;
    std::string _resetPicture;  // "" for no reset button
    std::string _nextPicture;   // "" for no next button
    std::unique_ptr<DecorationButtonClick> _buttonListener;
    EventLayer* _chooser = nullptr;  // a child until the choice is made
    std::vector<lace::RefPtr<Button>> _decorations;
    bool _finishing = false;
    StepId _after = StepId::Map;  // where next leads, read when it is pressed
};

// A picture decoded with straight colour (as the recolouring expects it), outside the
// texture cache; null, with the decoder's log line, when it cannot be read.
[[nodiscard]] lace::Image* loadStraightPicture(const std::string& file);
