// The dress-up screen's frame with the clothes rail in view, and building the longest
// item list of the catalogue (30 cake toppers).
#include <benchmark/benchmark.h>

#include "BaseDressLayer.h"
#include "BenchStage.h"
#include "GameControl.h"
#include "GameData.h"
#include "framework/GameScene.h"
#include "framework/WeddingStepHost.h"
#include "framework/StepHost.h"
#include "lace/lace.h"
#include "widgets/CategoryAdapter.h"
#include "widgets/ClothesRail.h"
#include "widgets/ItemList.h"

namespace {

// The stage, with a scratch data folder.
bool setUp() {
    // The lambda runs on the first call only and its result is kept, a failure too: both
    // benchmarks share one stage and folder, and after a failed start each of them skips.
    static bool ready = [] {
        if (!openStage()) return false;
        if (!lace::FileUtils::getInstance()->setWritablePath(scratchFolder("bench_dress")))
            return false;
        return true;
    }();
    return ready;
}

void BM_DressUpFrameWithRail(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError("no GL view");
        return;
    }
    GameData::clearData();
    GameData::setHuman(state.range(0));
    GameData::saveHumanPicture();
    GameData::setGameStep(GameStep::MadeUp);
    GameScene* scene = GameScene::create();
    scene->setOper(WeddingStepHost::create());
    GameControl::getInstance().changeScene(scene);
    frames(2);
    StepHost* host = GameControl::getInstance().getStepHost();
    GameControl::getInstance().goTo(StepId::Dressing);
    // Sixty undrawn steps of 1/60 s pass one second of game time, so the slide stays out of the
    // timed loop.
    frames(60);  // the rail has slid in
    auto* dress = dynamic_cast<BaseDressLayer*>(host->getCurrentStep());
    // The cast gives null when another step is current, so it is tested before the list is asked
    // for.
    if (!dress || !dress->getClothList()) {
        state.SkipWithError("the dress-up screen did not come up");
        return;
    }
    lace::Renderer* renderer = lace::Director::getInstance()->getRenderer();
    unsigned drawCalls = 0;
    for (auto _ : state) {
        // Stepping with true draws the frame, and presenting it is timed as well. The draw calls
        // are overwritten each round, so the counter reports the last frame, not a sum.
        lace::Director::getInstance()->stepFrame(1.0f / 60, true);
        lace::Director::getInstance()->getOpenGLView()->present();
        drawCalls = renderer->getDrawCalls();
    }
    state.counters["draw_calls_per_frame"] = drawCalls;
    state.counters["garments"] = static_cast<double>(dress->getClothList()->getButtons().size());
    // Comes after the counters, which still read the screen through dress.
    GameControl::getInstance().changeScene(lace::Scene::create());
    frames(1);
}
BENCHMARK(BM_DressUpFrameWithRail)->Arg(0)->Arg(2)->ArgName("human")->Unit(benchmark::kMillisecond);

void BM_CategoryListOf30Items(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError("no GL view");
        return;
    }
    size_t items = 0;
    for (auto _ : state) {
        ItemList* list = ItemList::create(150, 508);
        list->setDirection(lace::ScrollView::Direction::VERTICAL);
        list->setSpace(20);
        list->setMarginBottom(20);
        list->setAdapter(CategoryAdapter::create(13));
        // Read before the pool is cleared, while the list is sure to exist.
        items = list->getButtons().size();
        // Inside the timing, so a round covers releasing the list as well as building it; without
        // it the lists of all rounds would pile up.
        lace::AutoreleasePool::getInstance().clear();
    }
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_CategoryListOf30Items)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
