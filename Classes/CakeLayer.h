// The wedding-cake step, from the map or from the ceremony's empty table. The player picks
// one of three cakes, then decorates it: extras and toppers are stickers to drag, frosting
// is painted on with the finger, icing is one layer that each choice replaces. Reset takes
// the decoration off; next keeps a picture of the cake for the ceremony, zooms it, and
// moves on to the map or back to the ceremony.
#pragma once

#include <vector>

#include "BaseDecorationLayer.h"
#include "widgets/ButtonTouchListener.h"

class ScribbleTouchNode;

class CakeLayer : public BaseDecorationLayer, public ButtonTouchListener {
public:
    enum Category { kExtras = 10, kFrosting = 11, kIcing = 12, kToppers = 13 };
    static constexpr int kCakeCount = 3;
    // Frostings from this index on are pictures of their own, not recoloured.
    static constexpr int kFirstPlainFrosting = 23;

    [[nodiscard]] static CakeLayer* create();
    [[nodiscard]] bool init() override;
    void initNecessary() override;
    void initListView();

    // A cake-choice button.
    void touchEnd(Button* button, int tag, lace::Touch* touch) override;
    void gridItemClick(Button* button, int index, int category) override;
    void reset() override;

    // What the player sees and presses, for autoplay and tests.
    lace::Layer* getCakeContainer() const { return _cakeContainer; }
    lace::Sprite* getIcing() const { return _icing; }
    ScribbleTouchNode* getFrostingBrush() const { return _frostingBrush; }

protected:
    CakeLayer() = default;
    ~CakeLayer() override;

    // An extra or a topper, held inside limit.
    void addDecoration(const std::string& picture, const lace::Vec2& at, const lace::Rect& limit);
    void applyFrosting(int index);
    // The frosting to paint with under name, built from its base and the colour table.
    [[nodiscard]] lace::Sprite* frostingTarget(int index, const std::string& name);
    void keepPicture() override;
    Finish finish() override;

    lace::Layer* _cakeContainer = nullptr;        // a child
    lace::Sprite* _icing = nullptr;               // in the container
    ScribbleTouchNode* _frostingBrush = nullptr;  // in the container
    lace::ValueMap _colourTable;
    lace::RefPtr<lace::Image> _frostingBase0;
    lace::RefPtr<lace::Image> _frostingBase1;
};
