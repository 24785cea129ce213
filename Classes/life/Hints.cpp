/*
 * Works out, from a screen's present state, the one gesture that takes its work further. Each
 * factory returns a function that holds the screen by reference, so the screen must outlive it,
 * and reads it anew at each call. Makeup and decoration also keep a Seen record of what was last
 * given to the player and the touch count then, so that a new tool, brush or sticker is
 * demonstrated until the next touch and the advice then moves on. Small helpers turn buttons and
 * tools into scene points, and give none where nothing can be pressed.
 */
#include "life/Hints.h"

#include <memory>

#include "Autoplay.h"
#include "BaseDecorationLayer.h"
#include "CakeLayer.h"
#include "CardsLayer.h"
#include "GameControl.h"
#include "ManMakeUpLayer.h"
#include "framework/StepHost.h"
#include "items/ScribbleNode.h"
#include "makeup/BrideMakeupLayout.h"
#include "makeup/MakeupTargets.h"
#include "widgets/ItemList.h"
#include "widgets/MoveSprite.h"

using lace::Vec2;
using Gesture = Hint::Gesture;

namespace layout = BrideMakeupLayout;

namespace hints {

namespace {

// Hint's update checks this before asking, but its showAgain, run by an action, does not, so each
// function asks for itself.
bool inputOn() {
    return lace::Director::getInstance()->getEventDispatcher()->isEnabled();
}

// Where a node stands, in the scene.
Vec2 world(const lace::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                             : node->getPosition();
}

// A null button gives no gesture, so callers may pass on what they found unchecked.
std::optional<Gesture> tap(Button* button) {
    if (!button) return std::nullopt;
    const std::optional<Vec2> at = Autoplay::pressPoint(button);
    if (!at) return std::nullopt;
    return Gesture::tapAt(*at);
}

// The first item of a list a finger can press now.
std::optional<Gesture> tapFirst(const std::vector<Button*>& items) {
    for (Button* b : items)
        if (std::optional<Gesture> g = tap(b)) return g;
    return std::nullopt;
}

// The tool taken where it is and moved so that its tip (which does its work) lands on
// target, a point of the scene. Nothing while it is out of play. (A tool may wiggle: the
// screens' own hint, which this one goes with.)
std::optional<Gesture> bring(MoveSprite* tool, const Vec2& target) {
    if (!tool || !tool->isVisible() || !tool->isEnable()) return std::nullopt;
    const std::optional<Vec2> from = Autoplay::pressPoint(tool);
    if (!from) return std::nullopt;
    // The finger keeps its place on the tool: it ends as far from the target as from the tip.
    const Vec2 tip = tool->getParent()->convertToWorldSpace(tool->getTargetPoint());
    // With the finger at (300, 200), the tip at (280, 260) and the target at (400, 500), the drag
    // ends at (420, 440): both move by (120, 240) and the tip lands on the target. The last
    // argument is the tool's anchor seen from the finger, which places the ghost.
    return Gesture::dragFrom(*from, target + (*from - tip), tool, world(tool) - *from);
}

// The rectangle is in the coordinates of space; with a null space it is taken as already in the
// scene's.
Vec2 middleOf(const lace::Rect& r, const lace::Node* space) {
    const Vec2 m(r.getMidX(), r.getMidY());
    return space ? space->convertToWorldSpace(m) : m;
}

Button* hostNext() {
    StepHost* host = GameControl::getInstance().getStepHost();
    Button* next = host ? host->getNextBtn() : nullptr;
    return next && next->isVisible() ? next : nullptr;
}

}  // namespace

Hint::Next makeup(const MakeupTargets& screen) {
    // The makeup tool last seen, and the player's touches then: untouched since, it is shown.
    struct Seen {
        const MoveSprite* tool = nullptr;
        int touches = 0;
    };
    // Shared, because the returned function may be copied and the copies must go on with one
    // record.
    auto seen = std::make_shared<Seen>();
    return [&screen, seen](int touches) -> std::optional<Gesture> {
        if (!inputOn() || screen.isSliding()) return std::nullopt;
        const int stage = screen.stage();
        Button* next = screen.nextButton();
        const bool nextShown = next && next->isVisible();
        auto toolOnto = [&](int tag, const Vec2& target) { return bring(screen.tool(tag), target); };
        auto canvasAt = [&](int tag) -> std::optional<Vec2> {
            ScribbleNode* canvas = screen.canvas(tag);
            if (!canvas) return std::nullopt;
            return world(canvas);
        };
        switch (stage) {
            case 0: {
                // The order of these tests is the order of the work: as long as the screen gives a
                // headband, neither the cleaner nor the shower is looked at.
                if (MoveSprite* headband = screen.tool(layout::kHeadband)) {
                    // Onto the hair, where the band goes.
                    const lace::Rect hair = screen.area(layout::kHeadband);
                    const Vec2 onTop(hair.getMidX(), hair.origin.y + hair.size.height * 0.75f);
                    return bring(headband, headband->getParent()->convertToWorldSpace(onTop));
                }
                if (auto dirt = canvasAt(layout::kCleaner)) {
                    // The cleaner is shown down to the share where the dirt counts as clean: at
                    // 0.6 covered it is still the cleaner, at 0.5 the shower.
                    if (screen.covered(layout::kCleaner) >= layout::Clean::kCleanBelow)
                        return toolOnto(layout::kCleaner, *dirt);
                    MoveSprite* shower = screen.tool(layout::kShower);
                    if (!shower) return std::nullopt;
                    const lace::Rect foam = screen.area(layout::kShower);
                    // The shower washes below and left of its tip, so the tip is aimed 50 right of
                    // and 50 above the foam's middle, and the middle is what gets washed.
                    return toolOnto(layout::kShower, middleOf(foam, shower->getParent()) +
                                                         layout::Clean::kWashOffset);
                }
                break;
            }
            case 1:
                if (nextShown) break;
                // A mask canvas means a mask has been chosen and waits for the brush; without one
                // the list is still to be tapped.
                if (auto mask = canvasAt(layout::kMaskBrush))
                    return toolOnto(layout::kMaskBrush, *mask);
                return tapFirst(buttonsOf(screen.list(layout::kMaskList)));
            case 2:
                if (nextShown) break;
                return tapFirst(buttonsOf(screen.list(layout::kEyeMaskList)));
            case 3:
                if (nextShown) break;
                if (MoveSprite* rinse = screen.tool(layout::kRinseShower))
                    return toolOnto(layout::kRinseShower,
                                    middleOf(screen.area(layout::kRinseShower), rinse->getParent()));
                return std::nullopt;
            case 4: {
                const std::vector<Button*> bar = buttonsOf(screen.list(layout::kCategoryList));
                const int c = screen.category();
                if (c < 0) return tapFirst(bar);
                MoveSprite* tool = screen.tool(layout::kMakeupToolFirst + c);
                // A tool is noted only once it is enabled. Noted at touch 7, it is demonstrated
                // while the count stays 7; at 8 the player has tried something, and the next
                // category is shown instead.
                if (tool && tool != seen->tool && tool->isEnable()) *seen = {tool, touches};
                auto canvas = canvasAt(layout::kMakeupToolFirst + c);
                if (tool && tool == seen->tool && touches == seen->touches && canvas)
                    if (auto g = toolOnto(layout::kMakeupToolFirst + c, *canvas)) return g;
                // The next category, and after the last, the way out.
                if (c + 1 < static_cast<int>(bar.size()))
                    if (auto g = tap(bar[c + 1])) return g;
                // Reached after the last category, or when the next category's button has no point
                // to press.
                return tap(next);
            }
            default:
                break;
        }
        return nextShown ? tap(next) : std::nullopt;
    };
}

Hint::Next grooming(const ManMakeUpLayer& screen) {
    return [&screen](int) -> std::optional<Gesture> {
        if (!inputOn()) return std::nullopt;
        MoveSprite* tool = screen.getHintedTool();
        if (!tool) return tap(hostNext());
        // A tool gliding home is not there yet.
        if (!tool->isTouchable() || tool->getPosition() != tool->getSavedPosition())
            return std::nullopt;
        // The face area is used as scene coordinates, with no conversion.
        const lace::Rect face = screen.getFaceArea();
        return bring(tool, Vec2(face.getMidX(), face.getMidY()));
    };
}

Hint::Next decoration(const BaseDecorationLayer& screen) {
    struct Seen {
        ScribbleTouchNode* brush = nullptr;
        int brushTouches = -1;
        size_t decorations = 0;
        int decorationTouches = -1;
    };
    auto seen = std::make_shared<Seen>();
    return [&screen, seen](int touches) -> std::optional<Gesture> {
        if (!inputOn() || screen.isFinishing()) return std::nullopt;
        // Open choices come first: a chooser, then an open category's grid, each hiding the later
        // advice until it is closed.
        if (!screen.getChooserButtons().empty()) return tapFirst(screen.getChooserButtons());
        if (screen.getOpenCategory() >= 0) return tapFirst(screen.getGridItems());

        auto* cake = dynamic_cast<const CakeLayer*>(&screen);
        auto* card = dynamic_cast<const CardsLayer*>(&screen);
        ScribbleTouchNode* brush =
            cake ? cake->getFrostingBrush() : card ? card->getColourBrush() : nullptr;
        // A brush just given paints under the finger: rub the picture.
        if (brush && brush->isEnabled()) {
            // A brush is new when it is another one, or the same one enabled again after the reset
            // to -1 below, so it is demonstrated once more.
            if (brush != seen->brush || seen->brushTouches < 0) {
                seen->brush = brush;
                seen->brushTouches = touches;
            }
            if (touches == seen->brushTouches) {
                const Vec2 centre = brush->convertToWorldSpace(Vec2(0, 0));
                // A level stroke of 220 units, centred on the brush node's own origin.
                return Gesture::dragFrom(centre - Vec2(110, 0), centre + Vec2(110, 0));
            }
        } else {
            // No touch count is negative, so -1 marks that no brush is in use.
            seen->brushTouches = -1;
        }
        // A sticker just placed can be moved.
        const auto& stickers = screen.getDecorations();
        // Only the number is compared, so taking a sticker away also restarts the demonstration,
        // then on the last one left.
        if (stickers.size() != seen->decorations) {
            seen->decorations = stickers.size();
            seen->decorationTouches = touches;
        }
        if (!stickers.empty() && touches == seen->decorationTouches) {
            Button* sticker = stickers.back().get();
            if (std::optional<Vec2> at = Autoplay::pressPoint(sticker))
                return Gesture::dragFrom(*at, *at + Vec2(90, -60), sticker, world(sticker) - *at);
        }
        // A brush counts as decoration even when it is disabled. A card's background counts only
        // when its picture name contains "bk/"; with another background alone the categories are
        // still shown.
        const bool decorated =
            !stickers.empty() || brush || (cake && cake->getIcing()) ||
            (card && card->getCardBackground() &&
             card->getCardBackground()->getPictureName().find("bk/") != std::string::npos);
        if (!decorated) return tapFirst(screen.getCategoryButtons());
        return tap(screen.getNextButton());
    };
}

}  // namespace hints
