// The bride's makeup screen's heavy moments: a finger stroke of the mask brush (60 moves,
// each stamping the mask picture through the brush) and the coverage test at its release,
// the recolouring of one lip colour, and the face snapshot that ends the step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "BenchStage.h"
#include "GameControl.h"
#include "GameData.h"
#include "WomanMakeUpLayer.h"
#include "framework/GameScene.h"
#include "framework/WeddingStepHost.h"
#include "items/CoverageSprite.h"
#include "items/ScribbleNode.h"
#include "makeup/BrideMakeupLayout.h"
#include "makeup/MaskStage.h"
#include "makeup/PaintStage.h"
#include "lace/lace.h"
#include "widgets/MoveSprite.h"
#include "widgets/ItemList.h"

using lace::Vec2;

namespace {

// The stage, with a scratch data folder.
bool setUp() {
    static bool ready = [] {
        if (!openStage()) return false;
        // BENCH_DATA=/dev/shm measures the snapshot without the disk's sync of its file.
        if (!lace::FileUtils::getInstance()->setWritablePath(
                scratchFolder("bench_makeup", std::getenv("BENCH_DATA"))))
            return false;
        GameData::clearData();
        GameData::setHuman(0);
        return true;
    }();
    return ready;
}

// The makeup screen made current by the host, as the map opens it.
WomanMakeUpLayer* openScreen() {
    GameScene* scene = GameScene::create();
    scene->setOper(WeddingStepHost::create());
    GameControl::getInstance().changeScene(scene);
    frames(2);
    StepHost* host = GameControl::getInstance().getStepHost();
    GameControl::getInstance().goTo(StepId::Makeup);
    frames(2);
    return dynamic_cast<WomanMakeUpLayer*>(host->getCurrentStep());
}

void closeScreen() {
    GameControl::getInstance().changeScene(lace::Scene::create());
    frames(1);
    lace::AutoreleasePool::getInstance().clear();
}

// The first face mask picked, as its list reports the pick.
MoveSprite* pickMask(WomanMakeUpLayer* screen) {
    ItemList* list = ItemList::create(768, 154);
    list->setTag(BrideMakeupLayout::kMaskList);
    screen->itemClick(nullptr, 2, list);
    frames(40);  // the brush has slid in
    return screen->masking().brush();
}

// Moves of the finger that take the brush's tip over the mask, 12 units a frame, zigzagging
// row by row.
std::vector<Vec2> maskPath(WomanMakeUpLayer* screen, int moves) {
    MoveSprite* brush = screen->masking().brush();
    const Vec2 c = screen->convertToWorldSpace(screen->masking().mask()->getPosition()) +
                   brush->getPosition() - brush->getTargetPoint();
    std::vector<Vec2> path;
    for (int k = 0; k <= moves; ++k) {
        const float t = k * 12.0f;
        path.push_back(c + Vec2(-80 + std::fmod(t, 260.0f), 120 - 40.0f * (int(t) / 260)));
    }
    return path;
}

void BM_MaskStroke60Moves(benchmark::State& state) {
    if (!setUp()) return state.SkipWithError("no GL view");
    WomanMakeUpLayer* screen = openScreen();
    MoveSprite* brush = screen ? pickMask(screen) : nullptr;
    if (!brush) return state.SkipWithError("the makeup screen did not come up");
    const std::vector<Vec2> path = maskPath(screen, 60);
    lace::Touch* touch = lace::Touch::create(0, path[0]);
    touch->retain();
    for (auto _ : state) {
        screen->masking().mask()->resetCanvas();
        touch->moveTo(path[0]);
        for (size_t k = 1; k < path.size(); ++k) {
            touch->moveTo(path[k]);
            screen->touchMove(brush, BrideMakeupLayout::kMaskBrush, touch);
        }
        // Software GL draws after the flush returns: wait until the strokes are in.
        benchmark::DoNotOptimize(screen->masking().mask()->getCanvas()->readPixel(1, 1));
    }
    state.counters["coverage"] = screen->masking().mask()->coveredFraction();
    touch->release();
    closeScreen();
}
BENCHMARK(BM_MaskStroke60Moves)->Unit(benchmark::kMillisecond);

// The lift of the brush: the mask canvas read back and counted against its picture.
void BM_MaskReleaseTest(benchmark::State& state) {
    if (!setUp()) return state.SkipWithError("no GL view");
    WomanMakeUpLayer* screen = openScreen();
    MoveSprite* brush = screen ? pickMask(screen) : nullptr;
    if (!brush) return state.SkipWithError("the makeup screen did not come up");
    const std::vector<Vec2> path = maskPath(screen, 60);
    lace::Touch* touch = lace::Touch::create(0, path[0]);
    touch->retain();
    for (size_t k = 1; k < path.size(); ++k) {
        touch->moveTo(path[k]);
        screen->touchMove(brush, BrideMakeupLayout::kMaskBrush, touch);
    }
    for (auto _ : state)
        screen->touchCancel(brush, BrideMakeupLayout::kMaskBrush, touch);
    state.counters["coverage"] = screen->masking().mask()->coveredFraction();
    touch->release();
    closeScreen();
}
BENCHMARK(BM_MaskReleaseTest)->Unit(benchmark::kMillisecond);

// A lip colour chosen for the first time (its base picture already decoded): recoloured,
// made a texture and entered as the lips' target.
void BM_LipRecolourOneColour(benchmark::State& state) {
    if (!setUp()) return state.SkipWithError("no GL view");
    for (auto _ : state) {
        state.PauseTiming();
        WomanMakeUpLayer* screen = WomanMakeUpLayer::create();
        screen->retain();
        screen->painting().prepareCanvas(BrideMakeupLayout::kLipstick, 0);
        state.ResumeTiming();
        screen->painting().prepareCanvas(BrideMakeupLayout::kLipstick, 5);
        state.PauseTiming();
        if (screen->painting().lipRecolours() != 2) state.SkipWithError("no recolouring happened");
        screen->release();
        lace::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LipRecolourOneColour)->Unit(benchmark::kMillisecond);

// The face layer with all five kinds of makeup drawn at the origin, scaled into the
// 118 x 147 picture and written as "womanFaceCache.png".
void BM_FaceSnapshot(benchmark::State& state) {
    if (!setUp()) return state.SkipWithError("no GL view");
    WomanMakeUpLayer* screen = openScreen();
    if (!screen) return state.SkipWithError("the makeup screen did not come up");
    for (int c = 0; c < BrideMakeupLayout::kCategoryCount; ++c) {
        screen->painting().prepareCanvas(c, 1);
        ScribbleNode* canvas = screen->painting().canvasOf(c);
        const Vec2 at = canvas->getParent()->convertToWorldSpace(canvas->getPosition());
        for (int y = -40; y <= 40; y += 10)
            canvas->paint(at + Vec2(-170, static_cast<float>(y)), at + Vec2(170, y));
    }
    for (auto _ : state)
        screen->keepFace();
    closeScreen();
}
BENCHMARK(BM_FaceSnapshot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
