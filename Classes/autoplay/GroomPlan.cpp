#include "autoplay/GroomPlan.h"

#include "Autoplay.h"
#include "ManMakeUpLayer.h"
#include "autoplay/Targets.h"
#include "widgets/MoveSprite.h"

namespace autoplay {

namespace {

// Rows close enough for the brush (64 wide) to leave no stripe, kept inside the face area
// so that the scissors cut along the whole way.
constexpr int kRows = 9;
constexpr int kFramesPerRow = 20;
constexpr float kInset = 8;

bool isDue(int tag) {
    auto* screen = current<ManMakeUpLayer>();
    return screen && screen->getHintedTool() && screen->getHintedTool()->getTag() == tag;
}

}  // namespace

std::optional<Path> faceSweep(int tag) {
    auto* screen = current<ManMakeUpLayer>();
    MoveSprite* tool = screen ? screen->getTool(tag) : nullptr;
    // A tool gliding home refuses the finger.
    if (!tool || !tool->isTouchable() || tool->getPosition() != tool->getSavedPosition())
        return std::nullopt;
    std::optional<lace::Vec2> start = Autoplay::pressPoint(tool);
    if (!start) return std::nullopt;
    const lace::Rect face = screen->getFaceArea();
    const lace::Rect area(face.getMinX() + kInset, face.getMinY() + kInset,
                          face.size.width - 2 * kInset, face.size.height - 2 * kInset);
    // The finger holds the tool by its anchor; the stroke is drawn by its tip.
    const lace::Size& size = tool->getContentSize();
    const lace::Vec2 tip((tool->getTargetAnPoint().x - tool->getAnchorPoint().x) * size.width,
                         (tool->getTargetAnPoint().y - tool->getAnchorPoint().y) * size.height);
    Path path{*start};
    for (const lace::Vec2& p : shifted(sweep(area, kRows, kFramesPerRow), -tip))
        path.push_back(p);
    return path;
}

void shaveGroom(Plan& plan, const std::string& next) {
    plan.waitFor("the grooming screen",
                 [] { return current<ManMakeUpLayer>() != nullptr && inputOn(); });
    const struct {
        const char* name;
        int tag;
    } tools[] = {
        {"the scissors over the beard", ManMakeUpLayer::kScissors},
        {"the electric shaver over the beard", ManMakeUpLayer::kShaver},
        {"the foam over the beard", ManMakeUpLayer::kFoamTube},
        {"the razor over the foam", ManMakeUpLayer::kRazor},
    };
    // A stage is over once the hint has moved on from its tool.
    for (const auto& t : tools)
        plan.repeatDrag(
            t.name, [tag = t.tag] { return !isDue(tag); },
            [tag = t.tag] { return faceSweep(tag); });
    plan.tap(next, hostNext);
}

}  // namespace autoplay
