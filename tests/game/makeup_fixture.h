// The bride's makeup screen opened from the map on a phone or a tablet frame, and the
// gestures a player makes there: tools taken at their tips and dragged, list items
// tapped, the next button. Each helper brings the screen one stage further.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "Autoplay.h"
#include "MapLayer.h"
#include "GameControl.h"
#include "WomanMakeUpLayer.h"
#include "autoplay/Plan.h"
#include "dress_fixtures.h"
#include "framework/GameScene.h"
#include "framework/WeddingStepHost.h"
#include "items/CoverageSprite.h"
#include "items/ScribbleNode.h"
#include "makeup/BrideMakeupLayout.h"
#include "makeup/CleanStage.h"
#include "makeup/EyeMaskStage.h"
#include "makeup/MaskStage.h"
#include "makeup/PaintStage.h"
#include "makeup/RinseStage.h"
#include "widgets/MoveSprite.h"
#include "widgets/ItemList.h"

namespace gametest {

class MakeUpFixture : public AssetFixture, public ::testing::WithParamInterface<lace::Size> {
protected:
    using W = WomanMakeUpLayer;
    using enum BrideMakeupLayout::Category;
    using enum BrideMakeupLayout::ToolTag;
    using enum BrideMakeupLayout::ListTag;
    static constexpr int kCategoryCount = BrideMakeupLayout::kCategoryCount;
    static constexpr int kMakeupToolFirst = BrideMakeupLayout::kMakeupToolFirst;
    static constexpr int kWater = BrideMakeupLayout::kWaterTag;
    static constexpr float kCleanBelow = BrideMakeupLayout::Clean::kCleanBelow;
    using Path = autoplay::Path;
    using Rect = lace::Rect;
    using Vec2 = lace::Vec2;

    void SetUp() override {
        useFrame(GetParam());
        AssetFixture::SetUp();
    }

    // Pictures of a folder found before the pack's own (call before open).
    void searchFirst(const std::string& folder) {
        std::vector<std::string> paths{folder};
        for (const auto& p : gameSearchPaths())
            paths.push_back(p);
        lace::FileUtils::getInstance()->setSearchPaths(paths);
    }

    // A new game with the bride chosen; the map's makeup house is tapped.
    void open(int bride = 0) {
        GameData::setHuman(bride);
        GameData::saveHumanPicture();
        GameData::setGameStep(GameStep::MadeUp);
        GameScene* scene = GameScene::create();
        host = WeddingStepHost::create();
        scene->setOper(host);
        GameControl::getInstance().changeScene(scene);
        h().step(2);
        auto* map = dynamic_cast<MapLayer*>(host->getCurrentStep());
        ASSERT_NE(map, nullptr);
        press(static_cast<Button*>(map->getMap()->getChildByTag(MapLayer::kMakeup)));
        ASSERT_NE(screen(), nullptr);
        h().step();
    }

    W* screen() const { return host ? dynamic_cast<W*>(host->getCurrentStep()) : nullptr; }
    Button* next() const { return host->getNextBtn(); }
    static bool inputOn() {
        return lace::Director::getInstance()->getEventDispatcher()->isEnabled();
    }
    bool settled() const { return inputOn() && screen() && !screen()->isSliding(); }

    void press(Button* b) {
        ASSERT_NE(b, nullptr);
        auto p = Autoplay::pressPoint(b);
        ASSERT_TRUE(p.has_value()) << b->getPictureName();
        h().tapScene(*p);
    }
    // Frames until touches reach the screen again and nothing slides (at most 5 s).
    int settle() {
        int frames = 0;
        while (!settled() && frames < 300) {
            h().step();
            ++frames;
        }
        EXPECT_TRUE(settled());
        return frames;
    }
    void drag(const Vec2& from, const Path& path) {
        h().downScene(from);
        for (const Vec2& p : path)
            h().moveScene(p);
        h().upScene(path.empty() ? from : path.back());
    }
    // Where the tool's tip is now, in the scene.
    static Vec2 tipOf(const MoveSprite* tool) {
        return tool->getParent()->convertToWorldSpace(tool->getTargetPoint());
    }
    // The finger points that take a tool's tip along a path (the anchor follows the finger).
    static Path heldAt(const MoveSprite* tool, const Path& tipPath) {
        return autoplay::shifted(tipPath, tool->getPosition() - tool->getTargetPoint());
    }
    // The tool taken at its tip, which then follows tipPath.
    void stroke(MoveSprite* tool, const Path& tipPath) {
        ASSERT_NE(tool, nullptr);
        drag(tipOf(tool), heldAt(tool, tipPath));
    }
    // A canvas picture is centred on its node.
    static Rect sceneRect(const lace::Node* node, float w, float h) {
        const Vec2 c = node->getParent()->convertToWorldSpace(node->getPosition());
        return Rect(c.x - w / 2, c.y - h / 2, w, h);
    }
    Button* itemOf(ItemList* list, int index) const {
        if (!list) return nullptr;
        for (const auto& b : list->getButtons())
            if (b->getTag() == index) return b.get();
        return nullptr;
    }

    // The gestures aim as the autoplay does, through the screen's MakeupTargets.
    // --- stage 0 ---
    void dropHeadband() {
        const Rect hair = screen()->area(kHeadband);
        auto at = Autoplay::pressPoint(screen()->tool(kHeadband));
        ASSERT_TRUE(at.has_value());
        drag(*at, autoplay::line(*at, Vec2(hair.getMidX(), hair.getMidY() + 150), 10));
        h().wait(0.3);
    }
    void foam() {
        stroke(screen()->tool(kCleaner),
               autoplay::sweep(sceneRect(screen()->canvas(kCleaner), 300, 370), 14, 12));
        h().wait(0.3);
    }
    void showerBubbles() {
        const Rect bubbles = screen()->area(kShower);
        stroke(screen()->tool(kShower),
               autoplay::sweep(Rect(bubbles.origin + Vec2(50, 50), bubbles.size), 11, 10));
        h().wait(0.3);
    }
    void clean() {
        dropHeadband();
        foam();
        showerBubbles();
        ASSERT_EQ(screen()->canvas(kCleaner), nullptr);
        ASSERT_TRUE(next()->isVisible());
    }
    void pressNext() { press(next()); }

    // --- stages 1 to 3 ---
    void toMasks() {
        clean();
        pressNext();
        settle();
    }
    void pickMask(int index = 2) {
        press(itemOf(screen()->list(kMaskList), index));
        settle();
    }
    void paintMask() {
        stroke(screen()->tool(kMaskBrush),
               autoplay::sweep(sceneRect(screen()->canvas(kMaskBrush), 300, 376), 24, 16));
        h().step();
    }
    void toEyeMasks() {
        toMasks();
        pickMask();
        paintMask();
        ASSERT_TRUE(next()->isVisible());
        pressNext();
        settle();
    }
    void toRinse() {
        toEyeMasks();
        eyeMaskToRinse();
    }
    // An eye mask put on, then next: the rinse shower comes.
    void eyeMaskToRinse() {
        press(itemOf(screen()->list(kEyeMaskList), 1));
        settle();
        pressNext();
        settle();
    }
    // n points for the rinse shower's tip, all inside the wash area.
    Path rinsePath(int n) const {
        const Rect wash = screen()->area(kRinseShower);
        Path p;
        for (int i = 0; i < n; ++i)
            p.push_back(wash.origin + Vec2(100 + (i % 20) * 10, 100 + (i / 20) * 10));
        return p;
    }
    void toMakeup() {
        toRinse();
        rinseToMakeup();
    }
    // The masks rinsed off (they peel away), then next: the makeup bar comes.
    void rinseToMakeup() {
        stroke(screen()->tool(kRinseShower), rinsePath(110));
        h().wait(1.9);
        settle();
        pressNext();
        settle();
    }

    // --- stage 4 ---
    void pickCategory(int c) {
        press(itemOf(screen()->list(kCategoryList), c));
        settle();
    }
    void pickColour(int k) {
        ItemList* list = screen()->list(kColourList);
        Button* item = itemOf(list, k);
        ASSERT_NE(item, nullptr);
        if (!Autoplay::pressPoint(item)) {
            // Scrolled to, as a player would: the item in the middle of the window.
            const float view = list->getViewSize().height, content = list->getContentSize().height;
            float y = (view - item->getContentSize().height) / 2 - item->getPositionY();
            y = std::clamp(y, view - content, 0.0f);
            list->setContentOffset(Vec2(0, y));
            h().step();
        }
        press(item);
        settle();
    }
    // Rows of points over the whole of a canvas (rows 0: one every 20 units, at least 3).
    static Path sweepOver(ScribbleNode* canvas, int rows = 0, int steps = 14) {
        const lace::Size size = canvas->getCanvas()->getSprite()->getContentSize();
        if (rows == 0) rows = std::max(3, static_cast<int>(size.height / 20));
        return autoplay::sweep(sceneRect(canvas, size.width, size.height), rows, steps);
    }
    // A stroke of the current tool over the whole of its canvas.
    void paintCategory(int c) {
        ScribbleNode* canvas = screen()->canvas(kMakeupToolFirst + c);
        ASSERT_NE(canvas, nullptr);
        stroke(screen()->tool(kMakeupToolFirst + c), sweepOver(canvas));
        h().step();
    }

    // Pixels a canvas shows (alpha above 10).
    static int paintedPixels(ScribbleNode* canvas) {
        if (!canvas) return -1;
        lace::Image* image = canvas->getCanvas()->newImage();
        int n = 0;
        for (size_t i = 3; i < image->getDataLen(); i += 4)
            n += image->getData()[i] > 10;
        image->release();
        return n;
    }

    WeddingStepHost* host = nullptr;
    LogRecorder log;
};

}  // namespace gametest
