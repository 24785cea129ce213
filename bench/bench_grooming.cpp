// The groom's shaving screen on the asset pack: a razor drag of 60 moves (each move stamps on
// the last beard layer and on the foam), and the coverage test of a release on a 339 x 306
// canvas (the whole canvas read back and counted).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchStage.h"
#include "GameData.h"
#include "ManMakeUpLayer.h"
#include "items/CoverageSprite.h"
#include "lace/lace.h"
#include "widgets/MoveSprite.h"

using lace::Vec2;

namespace {

// The stage and the screen of the first groom, its foam already begun (the razor shaves foam
// and beard together).
ManMakeUpLayer* screen() {
    static ManMakeUpLayer* made = []() -> ManMakeUpLayer* {
        if (!openStage()) return nullptr;
        GameData::setHuman(2);
        ManMakeUpLayer* s = ManMakeUpLayer::create();
        if (!s) return nullptr;
        s->retain();
        const lace::Rect face = s->getFaceArea();
        lace::Touch* touch = lace::Touch::create(0, face.origin);
        touch->retain();
        touch->moveTo(face.origin + Vec2(300, 200));
        s->touchMove(s->getTool(ManMakeUpLayer::kFoamTube), ManMakeUpLayer::kFoamTube, touch);
        touch->release();
        lace::AutoreleasePool::getInstance().clear();
        return s->getFoamCanvas() ? s : nullptr;
    }();
    return made;
}

// 60 moves of 12 units, zigzagging over the face area.
std::vector<Vec2> dragPath(ManMakeUpLayer* s) {
    const lace::Rect face = s->getFaceArea();
    std::vector<Vec2> path;
    for (int k = 0; k <= 60; ++k) {
        const float t = k * 12.0f;
        path.push_back(face.origin +
                       Vec2(20 + std::fmod(t, 300.0f), 40 + 40.0f * static_cast<int>(t / 300)));
    }
    return path;
}

void BM_RazorDrag60Moves(benchmark::State& state) {
    ManMakeUpLayer* s = screen();
    if (!s) return state.SkipWithError("no GL view or no screen");
    MoveSprite* razor = s->getTool(ManMakeUpLayer::kRazor);
    const std::vector<Vec2> path = dragPath(s);
    lace::Touch* touch = lace::Touch::create(0, path[0]);
    touch->retain();
    for (auto _ : state) {
        touch->moveTo(path[0]);
        for (size_t k = 1; k < path.size(); ++k) {
            touch->moveTo(path[k]);
            s->touchMove(razor, ManMakeUpLayer::kRazor, touch);
        }
        // Software GL draws after the flush returns: wait for the last stamp's pixels.
        benchmark::DoNotOptimize(s->getFoamCanvas()->getCanvas()->readPixel(1, 1));
    }
    touch->release();
    lace::AutoreleasePool::getInstance().clear();
}

// The test of a release: a 339 x 306 canvas (a beard layer still whole) read back and counted.
void BM_ReleaseCoverageTest(benchmark::State& state) {
    ManMakeUpLayer* s = screen();
    if (!s) return state.SkipWithError("no GL view or no screen");
    CoverageSprite* beard = s->getBeard(1);
    double coverage = 0;
    for (auto _ : state) {
        coverage = ManMakeUpLayer::coverage(beard);
        benchmark::DoNotOptimize(coverage);
    }
    state.counters["coverage"] = coverage;
}

}  // namespace

BENCHMARK(BM_RazorDrag60Moves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReleaseCoverageTest)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
