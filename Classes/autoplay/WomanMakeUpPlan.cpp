/*
 * Queues the bride's makeup in three parts that must run in this order: cleaning, masks, then one
 * round for each makeup category. Queuing touches no screen; the lambdas look it up through
 * MakeupTargets while their step plays and return nothing until the tool, list or canvas they need
 * is ready. Drags with a tool go through stroke(), which turns a path meant for the tool's tip
 * into one for the finger. Repeated drags end on what the screen shows, such as a canvas gone or
 * the next button visible, not on a fixed number of passes.
 */
#include "autoplay/WomanMakeUpPlan.h"

#include <algorithm>
#include <memory>

#include "Autoplay.h"
#include "autoplay/Targets.h"
#include "items/ScribbleNode.h"
#include "makeup/BrideMakeupLayout.h"
#include "makeup/MakeupTargets.h"
#include "widgets/ItemList.h"
#include "widgets/MoveSprite.h"

namespace autoplay {

namespace {

using lace::Rect;
using lace::Vec2;
namespace layout = BrideMakeupLayout;

// The colour picked in each makeup category (the colour list shows its first four).
constexpr int kColours[layout::kCategoryCount] = {2, 1, 3, 3, 0};
// Both mask choices are button tags, which item() compares; they are not positions in the list.
constexpr int kMask = 2;
constexpr int kEyeMask = 1;

const MakeupTargets* screen() {
    return current<MakeupTargets>();
}

// Nothing moving in or out, and touches reach the screen.
bool settled() {
    const MakeupTargets* s = screen();
    return s && inputOn() && !s->isSliding();
}

// Also serves as the end condition of the mask brush and rinse drags, so it leaves out the
// settled() check that next() adds.
bool nextShown() {
    const MakeupTargets* s = screen();
    return s && s->nextButton() && s->nextButton()->isVisible();
}

std::optional<Vec2> next() {
    if (!settled() || !nextShown()) return std::nullopt;
    return Autoplay::pressPoint(screen()->nextButton());
}

// A canvas picture is centred on its node.
Rect worldRect(const lace::Node* node, float width, float height) {
    // The node's position is in its parent's space, so the parent does the conversion. A centre at
    // (400, 300) with a size of 300 by 370 gives a rectangle starting at (250, 115).
    const Vec2 centre = node->getParent()->convertToWorldSpace(node->getPosition());
    return Rect(centre.x - width / 2, centre.y - height / 2, width, height);
}

// A finger put on the tool's tip, which then follows the tip path (the tool's anchor goes
// where the finger is).
std::optional<Path> stroke(MoveSprite* tool, const Path& tipPath) {
    // A tool with an action still running is refused, since its position and tip would change
    // under the path computed here.
    if (!settled() || !tool || tool->getNumberOfRunningActions() > 0) return std::nullopt;
    // Asked just to learn whether the tool can be pressed; the finger goes down on the tip, not on
    // the point returned.
    if (!Autoplay::pressPoint(tool)) return std::nullopt;
    const Vec2 tip = tool->getParent()->convertToWorldSpace(tool->getTargetPoint());
    Path p{tip};
    // Shifts each tip point by the gap from tip to anchor. With the anchor at (100, 100) and the
    // tip at (80, 130) the gap is (20, -30), so to bring the tip to (300, 400) the finger goes to
    // (320, 370). The gap is measured in the parent's space and added to scene points, so the
    // parent must have no scale or rotation.
    const Path held = shifted(tipPath, tool->getPosition() - tool->getTargetPoint());
    p.insert(p.end(), held.begin(), held.end());
    return p;
}

std::optional<Vec2> item(ItemList* list, int index) {
    if (!settled() || !list) return std::nullopt;
    // Matches by tag, so the order of the buttons does not matter; a tag that is not in the list
    // keeps the step waiting.
    for (const auto& b : list->getButtons())
        if (b->getTag() == index) return Autoplay::pressPoint(b.get());
    return std::nullopt;
}

void cleanTheFace(Plan& plan) {
    plan.drag("the headband onto the bride's hair", []() -> std::optional<Path> {
        const MakeupTargets* s = screen();
        MoveSprite* headband = s ? s->tool(layout::kHeadband) : nullptr;
        if (!settled() || !headband) return std::nullopt;
        auto at = Autoplay::pressPoint(headband);
        if (!at) return std::nullopt;
        const Rect hair = s->area(layout::kHeadband);
        // Three quarters of the way up the hair area: a bottom edge at 400 and a height of 200
        // give 550. The area is in the headband's parent space, hence the conversion below.
        const Vec2 onTop(hair.getMidX(), hair.origin.y + hair.size.height * 0.75f);
        return line(*at, headband->getParent()->convertToWorldSpace(onTop), 20);
    });
    plan.repeatDrag(
        "the cleaner over the bride's face",
        [] {
            // A canvas already gone counts as clean, but a missing screen does not, so the step
            // cannot end before the makeup screen is there.
            const MakeupTargets* s = screen();
            return s && (!s->canvas(layout::kCleaner) ||
                         s->covered(layout::kCleaner) < layout::Clean::kCleanBelow);
        },
        []() -> std::optional<Path> {
            const MakeupTargets* s = screen();
            if (!s) return std::nullopt;
            ScribbleNode* dirt = s->canvas(layout::kCleaner);
            MoveSprite* cleaner = s->tool(layout::kCleaner);
            if (!dirt || !cleaner || !cleaner->isEnable()) return std::nullopt;
            return stroke(cleaner, sweep(worldRect(dirt, 300, 370), 14, 12));
        });
    // The rinsing ends when the cleaner's canvas has been removed, not at a coverage threshold as
    // in the step before.
    plan.repeatDrag(
        "the shower over the bubbles",
        [] { return screen() && !screen()->canvas(layout::kCleaner); },
        []() -> std::optional<Path> {
            const MakeupTargets* s = screen();
            MoveSprite* shower = s ? s->tool(layout::kShower) : nullptr;
            if (!shower) return std::nullopt;
            // The shower washes the bubble below and left of its head.
            const Rect bubbles = s->area(layout::kShower);
            // Moves the swept rectangle by the wash offset so that the water, not the shower's
            // tip, covers the bubbles. Only the origin is converted to scene space; the size is
            // carried over unchanged.
            const Rect washed(bubbles.origin + layout::Clean::kWashOffset, bubbles.size);
            const Vec2 origin = shower->getParent()->convertToWorldSpace(washed.origin);
            return stroke(shower, sweep(Rect(origin, washed.size), 11, 10));
        });
    plan.tap("next after the cleaning", next);
}

void paintTheMasks(Plan& plan) {
    plan.tap("a face mask", [] {
        const MakeupTargets* s = screen();
        // The stage check keeps the tap from landing on a list while another stage is on.
        if (!s || s->stage() != 1) return std::optional<Vec2>();
        return item(s->list(layout::kMaskList), kMask);
    });
    // Shared, because the lambda is stored in a std::function and copies of it must go on with the
    // same count.
    auto rounds = std::make_shared<int>(0);
    plan.repeatDrag("the mask brush over the face", nextShown, [rounds]() -> std::optional<Path> {
        const MakeupTargets* s = screen();
        ScribbleNode* mask = s ? s->canvas(layout::kMaskBrush) : nullptr;
        if (!mask) return std::nullopt;
        // Each round a little lower, so it paints what the last one missed.
        Rect area = worldRect(mask, 300, 376);
        // The drop cycles through 0, 6 and 12 units, then starts again at 0.
        area.origin.y -= static_cast<float>(*rounds % 3) * 6;
        auto path = stroke(s->tool(layout::kMaskBrush), sweep(area, 24, 16));
        // Counts the strokes handed out, not the frames in which the brush was not ready and the
        // target was asked in vain.
        if (path) ++*rounds;
        return path;
    });
    plan.tap("next after the face mask", next);
    plan.tap("an eye mask", [] {
        const MakeupTargets* s = screen();
        if (!s || s->stage() != 2) return std::optional<Vec2>();
        return item(s->list(layout::kEyeMaskList), kEyeMask);
    });
    plan.tap("next after the eye mask", next);
    plan.repeatDrag("the rinse shower over the masks", nextShown, []() -> std::optional<Path> {
        const MakeupTargets* s = screen();
        MoveSprite* shower = s ? s->tool(layout::kRinseShower) : nullptr;
        if (!shower || !shower->isEnable()) return std::nullopt;
        const Rect wash = s->area(layout::kRinseShower);
        // The sweep covers a fixed 300 by 360 part of the wash area, set in 40 units from its left
        // and bottom edges.
        const Rect face(wash.origin + Vec2(40, 40), lace::Size(300, 360));
        const Vec2 origin = shower->getParent()->convertToWorldSpace(face.origin);
        return stroke(shower, sweep(Rect(origin, face.size), 4, 30));
    });
    plan.tap("next after the rinse", next);
}

void putOnMakeup(Plan& plan) {
    static const char* const kNames[layout::kCategoryCount] = {
        "the blusher", "the eyeliner", "the eye shadow", "the lipstick", "the mascara"};
    plan.waitFor("the makeup bar", [] {
        const MakeupTargets* s = screen();
        return s && s->stage() == 4 && settled() && s->list(layout::kCategoryList) && nextShown();
    });
    // The index c picks the name, the category button's tag, the colour and the tool's tag alike,
    // so all four must keep the same category order.
    for (int c = 0; c < layout::kCategoryCount; ++c) {
        const std::string name = kNames[c];
        plan.tap(name, [c] {
            const MakeupTargets* s = screen();
            return s ? item(s->list(layout::kCategoryList), c) : std::nullopt;
        });
        plan.tap("a colour of " + name, [c] {
            const MakeupTargets* s = screen();
            // Until the tapped category is the selected one, the colour list may still belong to
            // the previous one.
            if (!s || s->category() != c) return std::optional<Vec2>();
            return item(s->list(layout::kColourList), kColours[c]);
        });
        plan.drag("a stroke of " + name, [c]() -> std::optional<Path> {
            const MakeupTargets* s = screen();
            const int tag = layout::kMakeupToolFirst + c;
            ScribbleNode* canvas = s ? s->canvas(tag) : nullptr;
            MoveSprite* tool = s ? s->tool(tag) : nullptr;
            if (!canvas || !tool || !tool->isEnable()) return std::nullopt;
            const lace::Size size = canvas->getCanvas()->getSprite()->getContentSize();
            const Rect area = worldRect(canvas, size.width, size.height);
            // rows closer than the brush is wide, so the makeup shows whole, not in bands
            return stroke(tool, sweep(area, std::max(4, static_cast<int>(size.height / 20)), 12));
        });
    }
    plan.tap("next to the map after the makeup", next);
    plan.waitFor("the made-up face kept", [] {
        auto* files = lace::FileUtils::getInstance();
        // Waits for both the makeup screen to be gone and the face picture to be on disk before
        // the plan goes on.
        return !screen() && files->isFileExist(files->getWritablePath() + "womanFaceCache.png");
    });
}

}  // namespace

void makeUpBride(Plan& plan) {
    plan.waitFor("the makeup screen", [] { return screen() && settled(); });
    cleanTheFace(plan);
    paintTheMasks(plan);
    putOnMakeup(plan);
}

}  // namespace autoplay
