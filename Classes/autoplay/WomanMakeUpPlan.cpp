#include "autoplay/WomanMakeUpPlan.h"

#include <memory>

#include "Autoplay.h"
#include "WomanMakeUpLayer.h"
#include "autoplay/Targets.h"
#include "items/CoverageSprite.h"
#include "widgets/MoveSprite.h"
#include "widgets/ItemList.h"

namespace autoplay {

namespace {

using lace::Rect;
using lace::Vec2;

// The colour picked in each makeup category (the colour list shows its first four).
constexpr int kColours[WomanMakeUpLayer::kCategoryCount] = {2, 1, 3, 3, 0};
constexpr int kMask = 2;
constexpr int kEyeMask = 1;

WomanMakeUpLayer* screen() {
    return current<WomanMakeUpLayer>();
}

// Nothing moving in or out, and touches reach the screen.
bool settled() {
    WomanMakeUpLayer* s = screen();
    return s && inputOn() && !s->isSliding();
}

bool nextShown() {
    WomanMakeUpLayer* s = screen();
    return s && s->getNextButton() && s->getNextButton()->isVisible();
}

std::optional<Vec2> next() {
    if (!settled() || !nextShown()) return std::nullopt;
    return Autoplay::pressPoint(screen()->getNextButton());
}

// A canvas picture is centred on its node.
Rect worldRect(const lace::Node* node, float width, float height) {
    const Vec2 centre = node->getParent()->convertToWorldSpace(node->getPosition());
    return Rect(centre.x - width / 2, centre.y - height / 2, width, height);
}

// A finger put on the tool's tip, which then follows the tip path (the tool's anchor goes
// where the finger is).
std::optional<Path> stroke(MoveSprite* tool, const Path& tipPath) {
    if (!settled() || !tool || tool->getNumberOfRunningActions() > 0) return std::nullopt;
    if (!Autoplay::pressPoint(tool)) return std::nullopt;
    const Vec2 tip = tool->getParent()->convertToWorldSpace(tool->getTargetPoint());
    Path p{tip};
    const Path held = shifted(tipPath, tool->getPosition() - tool->getTargetPoint());
    p.insert(p.end(), held.begin(), held.end());
    return p;
}

std::optional<Vec2> item(ItemList* list, int index) {
    if (!settled() || !list) return std::nullopt;
    for (const auto& b : list->getButtons())
        if (b->getTag() == index) return Autoplay::pressPoint(b.get());
    return std::nullopt;
}

void cleanTheFace(Plan& plan) {
    plan.drag("the headband onto the bride's hair", []() -> std::optional<Path> {
        WomanMakeUpLayer* s = screen();
        if (!settled() || !s->getHeadband() || !s->getHair()) return std::nullopt;
        auto at = Autoplay::pressPoint(s->getHeadband());
        if (!at) return std::nullopt;
        const Rect hair = s->getHair()->getBoundingBox();
        const Vec2 onTop(hair.getMidX(), hair.origin.y + hair.size.height * 0.75f);
        return line(*at, s->getHair()->getParent()->convertToWorldSpace(onTop), 20);
    });
    plan.repeatDrag(
        "the cleaner over the bride's face",
        [] {
            WomanMakeUpLayer* s = screen();
            return s && (!s->getDirtCanvas() ||
                         s->getDirtCanvas()->coveredFraction() < WomanMakeUpLayer::kCleanBelow);
        },
        []() -> std::optional<Path> {
            WomanMakeUpLayer* s = screen();
            if (!s || !s->getDirtCanvas() || !s->getCleaner() || !s->getCleaner()->isEnable())
                return std::nullopt;
            return stroke(s->getCleaner(), sweep(worldRect(s->getDirtCanvas(), 300, 370), 14, 12));
        });
    plan.repeatDrag(
        "the shower over the bubbles", [] { return screen() && !screen()->getDirtCanvas(); },
        []() -> std::optional<Path> {
            WomanMakeUpLayer* s = screen();
            if (!s || !s->getShower()) return std::nullopt;
            // The shower washes a bubble 50 units left of and below its head.
            const Rect bubbles = s->getBubbleArea();
            const Rect washed(bubbles.origin + Vec2(50, 50), bubbles.size);
            const Vec2 origin = s->getShower()->getParent()->convertToWorldSpace(washed.origin);
            return stroke(s->getShower(), sweep(Rect(origin, washed.size), 11, 10));
        });
    plan.tap("next after the cleaning", next);
}

void paintTheMasks(Plan& plan) {
    plan.tap("a face mask", [] {
        WomanMakeUpLayer* s = screen();
        if (!s || s->getStage() != 1 || s->getCurrentList() == nullptr)
            return std::optional<Vec2>();
        return item(s->getCurrentList(), kMask);
    });
    auto rounds = std::make_shared<int>(0);
    plan.repeatDrag("the mask brush over the face", nextShown, [rounds]() -> std::optional<Path> {
        WomanMakeUpLayer* s = screen();
        if (!s || !s->getMaskCanvas()) return std::nullopt;
        // Each round a little lower, so it paints what the last one missed.
        Rect area = worldRect(s->getMaskCanvas(), 300, 376);
        area.origin.y -= static_cast<float>(*rounds % 3) * 6;
        auto path = stroke(s->getMaskBrush(), sweep(area, 24, 16));
        if (path) ++*rounds;
        return path;
    });
    plan.tap("next after the face mask", next);
    plan.tap("an eye mask", [] {
        WomanMakeUpLayer* s = screen();
        if (!s || s->getStage() != 2) return std::optional<Vec2>();
        return item(s->getEyeMaskList(), kEyeMask);
    });
    plan.tap("next after the eye mask", next);
    plan.repeatDrag("the rinse shower over the masks", nextShown, []() -> std::optional<Path> {
        WomanMakeUpLayer* s = screen();
        if (!s || !s->getRinseShower() || !s->getRinseShower()->isEnable()) return std::nullopt;
        const Rect wash = s->getWashArea();
        const Rect face(wash.origin + Vec2(40, 40), lace::Size(300, 360));
        const Vec2 origin = s->getRinseShower()->getParent()->convertToWorldSpace(face.origin);
        return stroke(s->getRinseShower(), sweep(Rect(origin, face.size), 4, 30));
    });
    plan.tap("next after the rinse", next);
}

void putOnMakeup(Plan& plan) {
    static const char* const kNames[WomanMakeUpLayer::kCategoryCount] = {
        "the blusher", "the eyeliner", "the eye shadow", "the lipstick", "the mascara"};
    plan.waitFor("the makeup bar", [] {
        WomanMakeUpLayer* s = screen();
        return s && s->getStage() == 4 && settled() && s->getCategoryList() && nextShown();
    });
    for (int c = 0; c < WomanMakeUpLayer::kCategoryCount; ++c) {
        const std::string name = kNames[c];
        plan.tap(name, [c] {
            WomanMakeUpLayer* s = screen();
            return s ? item(s->getCategoryList(), c) : std::nullopt;
        });
        plan.tap("a colour of " + name, [c] {
            WomanMakeUpLayer* s = screen();
            if (!s || s->getCurrentCategory() != c) return std::optional<Vec2>();
            return item(s->getColourList(), kColours[c]);
        });
        plan.drag("a stroke of " + name, [c]() -> std::optional<Path> {
            WomanMakeUpLayer* s = screen();
            const int tag = WomanMakeUpLayer::kMakeupToolFirst + c;
            ScribbleNode* canvas = s ? s->getMakeupCanvas(tag) : nullptr;
            MoveSprite* tool = s ? s->getMakeupTool() : nullptr;
            if (!canvas || !tool || tool->getTag() != tag || !tool->isEnable()) return std::nullopt;
            const lace::Size size = canvas->getCanvas()->getSprite()->getContentSize();
            const Rect area = worldRect(canvas, size.width, size.height);
            return stroke(tool, sweep(area, 4, 12));
        });
    }
    plan.tap("next to the map after the makeup", next);
    plan.waitFor("the made-up face kept", [] {
        auto* files = lace::FileUtils::getInstance();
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
