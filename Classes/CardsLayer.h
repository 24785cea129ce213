// The wedding-card step, built as the cake step is. The player picks one of four card
// shapes, then chooses a background (drawn clipped to the shape), paints colour onto the
// card with the finger, and places extras and stickers to drag. Next keeps a picture of
// exactly the card's area for the ceremony.
#pragma once

#include <vector>

#include "BaseDecorationLayer.h"
#include "widgets/ButtonTouchListener.h"

class ScribbleTouchNode;

class CardsLayer : public BaseDecorationLayer, public ButtonTouchListener {
public:
    enum Category { kBackgrounds = 14, kColours = 15, kExtras = 16, kStickers = 17 };
    static constexpr int kCardCount = 4;
    static constexpr int kCanvasWidth = 717, kCanvasHeight = 624;
    // Colours from this index on recolour the second base, by hue only.
    static constexpr int kFirstHueColour = 10;

    [[nodiscard]] static CardsLayer* create();
    [[nodiscard]] bool init() override;
    void initNecessary() override;
    void initListView();

    // A card-choice button.
    void touchEnd(Button* button, int tag, lace::Touch* touch) override;
    void gridItemClick(Button* button, int index, int category) override;
    void reset() override;

    // What the player sees and presses, for autoplay and tests.
    lace::Layer* getCardContainer() const { return _cardContainer; }
    lace::RenderTexture* getCardCanvas() const { return _cardCanvas.get(); }
    lace::Sprite* getCardBackground() const { return _cardBackground.get(); }
    lace::Sprite* getCardMask() const { return _cardMask.get(); }
    ScribbleTouchNode* getColourBrush() const { return _colourBrush; }

protected:
    CardsLayer() = default;
    ~CardsLayer() override;

    // The card shape into the canvas, with the background clipped to it.
    void drawCard();
    // An extra or a sticker, held inside a rectangle made from its own size.
    void addDecoration(const std::string& picture, const lace::Vec2& at);
    void applyColour(int index);
    [[nodiscard]] lace::Sprite* colourTarget(int index);
    void keepPicture() override;
    Finish finish() override;

    lace::Layer* _cardContainer = nullptr;  // a child
    lace::RefPtr<lace::Sprite> _cardBackground;     // not in the scene
    lace::RefPtr<lace::Sprite> _cardMask;           // not in the scene
    lace::RefPtr<lace::RenderTexture> _cardCanvas;  // in the container
    lace::ValueMap _colourTable;
    ScribbleTouchNode* _colourBrush = nullptr;  // in the container
    lace::RefPtr<lace::Image> _colourBase1;
    lace::RefPtr<lace::Image> _colourBase11;
};
