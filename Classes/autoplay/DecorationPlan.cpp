/*
 * Plays the cake and card screens for the autoplay by means of targets, functions that look up the
 * current screen again whenever they are asked. A target gives no point or path while the screen
 * is not ready for that tap or drag, and decoration() is the gate they share. The two plans at the
 * end string them together: choose a cake or card, open a category and take an item, paint or drag
 * where the item calls for it, then press next.
 */
#include "autoplay/DecorationPlan.h"

#include "Autoplay.h"
#include "CakeLayer.h"
#include "CardsLayer.h"
#include "autoplay/Targets.h"
#include "framework/VisibleRect.h"
#include "items/ScribbleNode.h"
#include "widgets/GridView.h"

namespace autoplay {

namespace {

// The decoration screen on show, once it takes touches and no longer zooms away.
BaseDecorationLayer* decoration() {
    auto* screen = current<BaseDecorationLayer>();
    if (!screen || !inputOn() || screen->isFinishing()) return nullptr;
    return screen;
}

// The index is captured, not the button, for the buttons are fetched when the tap is asked for. An
// index past the end gives no point.
Target choice(int i) {
    return [i]() -> std::optional<lace::Vec2> {
        BaseDecorationLayer* screen = decoration();
        if (!screen) return std::nullopt;
        const std::vector<Button*> buttons = screen->getChooserButtons();
        if (i >= static_cast<int>(buttons.size())) return std::nullopt;
        return Autoplay::pressPoint(buttons[i]);
    };
}

Target category(int i) {
    return [i]() -> std::optional<lace::Vec2> {
        BaseDecorationLayer* screen = decoration();
        // The chooser is over everything until a choice is made.
        if (!screen || screen->getChooser()) return std::nullopt;
        const std::vector<Button*> buttons = screen->getCategoryButtons();
        if (i >= static_cast<int>(buttons.size())) return std::nullopt;
        return Autoplay::pressPoint(buttons[i]);
    };
}

// Items of the first two rows only: they show whole in the grid's window on every frame.
Target item(int categoryIndex, int i) {
    // The open grid must be the wanted category's; otherwise the same index would name an item of
    // another one.
    return [categoryIndex, i]() -> std::optional<lace::Vec2> {
        BaseDecorationLayer* screen = decoration();
        if (!screen || screen->getOpenCategory() != categoryIndex) return std::nullopt;
        const std::vector<Button*> items = screen->getGridItems();
        if (i >= static_cast<int>(items.size())) return std::nullopt;
        return Autoplay::pressPoint(items[i]);
    };
}

// Next can be pressed once the chooser is gone and no grid is open, which getOpenCategory() shows
// by a value below 0.
Target next() {
    return []() -> std::optional<lace::Vec2> {
        BaseDecorationLayer* screen = decoration();
        if (!screen || screen->getChooser() || screen->getOpenCategory() >= 0) return std::nullopt;
        return Autoplay::pressPoint(screen->getNextButton());
    };
}

// Two taps in a fixed order: the item's target has no point until the category tapped first is
// open.
void apply(Plan& plan, const std::string& what, int categoryIndex, int i) {
    plan.tap("the category of " + what, category(categoryIndex));
    plan.tap(what, item(categoryIndex, i));
}

// Scrubs the middle of a brush's canvas with the finger, once it paints.
PathTarget scrub(ScribbleTouchNode* (*brushOf)(), float width, float height) {
    return [brushOf, width, height]() -> std::optional<Path> {
        ScribbleTouchNode* brush = brushOf();
        if (!decoration() || !brush || !brush->isEnabled()) return std::nullopt;
        // The brush's own origin is taken as the middle: at 300 by 300, a centre at (500, 400)
        // gives an area from (350, 250) to (650, 550).
        const lace::Vec2 centre = brush->convertToWorldSpace(lace::Vec2(0, 0));
        const lace::Rect area(centre.x - width / 2, centre.y - height / 2, width, height);
        return sweep(area, 6, 10);
    };
}

// The last sticker placed, dragged by an offset.
PathTarget dragLastSticker(const lace::Vec2& by) {
    // The offset is captured by value, since the plans below pass a temporary. The sticker is the
    // back of the list, so the drag must come before another one is placed.
    return [by]() -> std::optional<Path> {
        BaseDecorationLayer* screen = decoration();
        if (!screen || screen->getDecorations().empty() || screen->getOpenCategory() >= 0)
            return std::nullopt;
        std::optional<lace::Vec2> from =
            Autoplay::pressPoint(screen->getDecorations().back().get());
        if (!from) return std::nullopt;
        return line(*from, *from + by, 20);
    };
}

// Handed to scrub() as a function, so the brush is looked up on each ask; it is null while another
// screen is current.
ScribbleTouchNode* frostingBrush() {
    auto* cake = current<CakeLayer>();
    return cake ? cake->getFrostingBrush() : nullptr;
}

ScribbleTouchNode* colourBrush() {
    auto* card = current<CardsLayer>();
    return card ? card->getColourBrush() : nullptr;
}

}  // namespace

void decorateCake(Plan& plan) {
    plan.waitFor("the cake screen", [] { return current<CakeLayer>() && decoration(); });
    plan.tap("a cake", choice(0));
    apply(plan, "a frosting", 1, 2);
    plan.drag("the frosting painted on the cake", scrub(frostingBrush, 300, 300));
    apply(plan, "an icing", 2, 1);
    apply(plan, "an extra", 0, 0);
    apply(plan, "another extra", 0, 5);
    apply(plan, "a topper", 3, 2);
    plan.drag("the topper dragged", dragLastSticker(lace::Vec2(-50, -25)));
    plan.tap("next: the cake is kept", next());
}

void decorateCard(Plan& plan) {
    plan.waitFor("the card screen", [] { return current<CardsLayer>() && decoration(); });
    plan.tap("a card", choice(1));
    apply(plan, "a card background", 0, 3);
    apply(plan, "a card colour", 1, 4);
    // The colour base is the card's border: the stroke runs round the card's edge.
    plan.drag("the colour painted on the card", scrub(colourBrush, 660, 560));
    apply(plan, "a card extra", 2, 1);
    apply(plan, "a sticker", 3, 6);
    plan.drag("the sticker dragged", dragLastSticker(lace::Vec2(200, -120)));
    plan.tap("next: the card is kept", next());
}

}  // namespace autoplay
