// The cake screen's costly moments: the largest category's grid opened (30 toppers laid out
// and drawn the first time), a frosting colour chosen (recoloured and made the brush's
// target; and chosen again, from the brush's table), and next's picture of the decorated
// cake (drawn, and drawn and kept as "cakeCache.png").
#include <benchmark/benchmark.h>

#include "BenchStage.h"
#include "CakeLayer.h"
#include "FigurePicture.h"
#include "GameControl.h"
#include "GameData.h"
#include "framework/GameScene.h"
#include "framework/VisibleRect.h"
#include "framework/WeddingStepHost.h"
#include "framework/StepHost.h"
#include "items/ScribbleNode.h"
#include "lace/lace.h"
#include "widgets/GridView.h"

namespace {

// The stage, with a scratch data folder.
bool setUp() {
    static bool ready = [] {
        if (!openStage()) return false;
        if (!lace::FileUtils::getInstance()->setWritablePath(scratchFolder("bench_decoration")))
            return false;
        return true;
    }();
    return ready;
}

// A game scene showing a new cake screen with cake 1 chosen.
CakeLayer* openCake() {
    GameData::clearData();
    GameData::setHuman(0);
    GameData::setGameStep(GameStep::Dressed);
    GameScene* scene = GameScene::create();
    scene->setOper(WeddingStepHost::create());
    GameControl::getInstance().changeScene(scene);
    frames(2);
    StepHost* host = GameControl::getInstance().getStepHost();
    GameControl::getInstance().goTo(StepId::Cake);
    frames(2);
    auto* cake = dynamic_cast<CakeLayer*>(host->getCurrentStep());
    if (!cake || cake->getChooserButtons().size() < 2) return nullptr;
    // What a tap on the second choice reports.
    cake->touchEnd(cake->getChooserButtons()[1], 1, nullptr);
    frames(1);
    return cake;
}

void closeGame() {
    GameControl::getInstance().changeScene(lace::Scene::create());
    frames(1);
    lace::TextureCache::getInstance()->removeUnusedTextures();
}

Button* categoryButton(CakeLayer* cake, int index) {
    return cake->getCategoryButtons()[index];
}

void BM_ToppersGridOpenedAndDrawn(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError("no GL view");
        return;
    }
    CakeLayer* cake = openCake();
    if (!cake) {
        state.SkipWithError("the cake screen did not come up");
        return;
    }
    lace::Director* director = lace::Director::getInstance();
    size_t items = 0;
    for (auto _ : state) {
        cake->itemClick(categoryButton(cake, 3), 3, cake->getCategoryList());
        items = cake->getGridItems().size();
        director->stepFrame(1.0f / 60, true);
        director->getOpenGLView()->present();
        state.PauseTiming();
        cake->itemClick(categoryButton(cake, 3), 3, cake->getCategoryList());
        frames(1);
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(items);
    closeGame();
}
BENCHMARK(BM_ToppersGridOpenedAndDrawn)->Unit(benchmark::kMillisecond);

// The first choice of a frosting: its base recoloured from the colour table, made a texture
// and the brush's target. Each round opens a new screen (not timed), so nothing is cached.
void BM_FrostingChosenTheFirstTime(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError("no GL view");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        CakeLayer* cake = openCake();
        if (!cake) {
            state.SkipWithError("the cake screen did not come up");
            return;
        }
        // The base is decoded on the screen's first need: take that out of the round.
        cake->gridItemClick(nullptr, 0, CakeLayer::kFrosting);
        state.ResumeTiming();
        cake->gridItemClick(nullptr, 7, CakeLayer::kFrosting);
        state.PauseTiming();
        closeGame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrostingChosenTheFirstTime)->Unit(benchmark::kMillisecond);

// The same frosting again, and another one made before: the brush's stored targets.
void BM_FrostingChosenAgain(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError("no GL view");
        return;
    }
    CakeLayer* cake = openCake();
    if (!cake) {
        state.SkipWithError("the cake screen did not come up");
        return;
    }
    cake->gridItemClick(nullptr, 3, CakeLayer::kFrosting);
    cake->gridItemClick(nullptr, 4, CakeLayer::kFrosting);
    int i = 0;
    for (auto _ : state) {
        cake->gridItemClick(nullptr, 3 + (i++ & 1), CakeLayer::kFrosting);
    }
    closeGame();
}
BENCHMARK(BM_FrostingChosenAgain)->Unit(benchmark::kMicrosecond);

// A cake with a frosting painted over it, an icing, two extras and a topper.
CakeLayer* decoratedCake() {
    CakeLayer* cake = openCake();
    if (!cake) return nullptr;
    cake->gridItemClick(nullptr, 2, CakeLayer::kFrosting);
    ScribbleTouchNode* brush = cake->getFrostingBrush();
    for (float y = -180; y <= 180; y += 20)
        brush->paint(brush->convertToWorldSpace(lace::Vec2(-180, y)),
                     brush->convertToWorldSpace(lace::Vec2(180, y)));
    cake->gridItemClick(nullptr, 1, CakeLayer::kIcing);
    cake->gridItemClick(nullptr, 0, CakeLayer::kExtras);
    cake->gridItemClick(nullptr, 5, CakeLayer::kExtras);
    cake->gridItemClick(nullptr, 2, CakeLayer::kToppers);
    frames(1);
    return cake;
}

// The decorated cake on the stage, or null with the benchmark skipped.
CakeLayer* decoratedCakeFor(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError("no GL view");
        return nullptr;
    }
    CakeLayer* cake = decoratedCake();
    if (!cake) state.SkipWithError("the cake screen did not come up");
    return cake;
}

// Next's picture: the cake drawn at the real design size.
lace::RenderTexture* cakePicture(CakeLayer* cake) {
    const lace::Size& real = VisibleRect::getRealDesignSize();
    return FigurePicture::render(cake->getCakeContainer(), static_cast<int>(real.width),
                                 static_cast<int>(real.height));
}

void BM_CakePicture(benchmark::State& state) {
    CakeLayer* cake = decoratedCakeFor(state);
    if (!cake) return;
    const bool keep = state.range(0) != 0;
    const lace::Size& real = VisibleRect::getRealDesignSize();
    for (auto _ : state) {
        lace::RenderTexture* picture = cakePicture(cake);
        if (keep) GameData::setCakePicture(picture);
        state.PauseTiming();
        lace::Worker::finish();
        lace::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
    state.counters["width"] = real.width;
    state.counters["height"] = real.height;
    closeGame();
}
BENCHMARK(BM_CakePicture)->Arg(0)->Arg(1)->ArgName("kept")->Unit(benchmark::kMillisecond);

// The frame of next's picture, kept as "cakeCache.png", and those until the save is told: the
// longest of them is the time reported (goal: one frame, 16.7 ms). Paced 1 is the save in its
// own frame, as before the worker; 0 the worker beside the frames, as a player's game runs.
void BM_CakeSaveLongestFrame(benchmark::State& state) {
    CakeLayer* cake = decoratedCakeFor(state);
    if (!cake) return;
    // As the screen keeps its picture when next is tapped.
    timeSaveFrames(state, [cake] { GameData::setCakePicture(cakePicture(cake)); });
    closeGame();
}
SAVE_FRAMES_BENCHMARK(BM_CakeSaveLongestFrame);

}  // namespace

BENCHMARK_MAIN();
