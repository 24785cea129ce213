// Painting cost: every stamp is one draw call and a flush into the canvas, so a stroke costs
// its stamps; the coverage reads the whole canvas back and counts it, once per finger lift.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchStage.h"
#include "BenchView.h"
#include "items/CoverageSprite.h"
#include "lace/lace.h"

using lace::Vec2;

namespace {

constexpr int kCanvasW = 339, kCanvasH = 306;

// The target's file, in a folder of this run's own that goes when the run ends.
struct Scratch {
    const std::string folder = scratchFolder("bench_scribble");
    ~Scratch() { std::filesystem::remove_all(folder); }
} g_scratch;

// A face-sized canvas at the centre of the design area, a 40-pixel round brush and a target
// as large as the canvas. Premultiplied bytes with soft alpha, as decoded pictures hold.
CoverageSprite* makeCanvas() {
    std::vector<unsigned char> target(static_cast<size_t>(kCanvasW) * kCanvasH * 4);
    for (size_t i = 0; i < target.size(); i += 4) {
        const unsigned a = 40 + (i / 4 * 7) % 216;
        target[i] = static_cast<unsigned char>(a * 9 / 10);
        target[i + 1] = static_cast<unsigned char>(a / 2);
        target[i + 2] = static_cast<unsigned char>(a / 3);
        target[i + 3] = static_cast<unsigned char>(a);
    }
    std::vector<unsigned char> brush(40 * 40 * 4, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if ((x - 19.5f) * (x - 19.5f) + (y - 19.5f) * (y - 19.5f) < 400) {
                brush[(y * 40 + x) * 4 + 3] = 255;
            }
    CoverageSprite* sprite = CoverageSprite::create(kCanvasW, kCanvasH);
    sprite->retain();
    sprite->setPosition(384, 512);
    sprite->getScribble()->setBrush(rawTexture(brush, 40, 40));
    sprite->useBrush(Scribble::BrushPaint);
    // The coverage counts the target from its file, as the screens load it.
    static const std::string path = [&] {
        lace::RefPtr<lace::Image> image = lace::adopt(new lace::Image());
        const std::string p = g_scratch.folder + "/face.png";
        if (!image->initWithRawData(target.data(), kCanvasW, kCanvasH, true) ||
            !image->saveToFile(p, false))
            std::fprintf(stderr, "bench_scribble: cannot write the target %s\n", p.c_str());
        return p;
    }();
    if (!sprite->useTarget(path))
        std::fprintf(stderr, "bench_scribble: the target %s does not load\n", path.c_str());
    lace::AutoreleasePool::getInstance().clear();
    return sprite;
}

// finished: wait until the stamp is in the canvas's pixels (one pixel read back), as
// software GL draws on threads of its own after the flush returns.
void oneStamp(benchmark::State& state, bool finished) {
    if (!benchView()) return state.SkipWithError("no GL view");
    CoverageSprite* sprite = makeCanvas();
    int i = 0;
    for (auto _ : state) {
        sprite->paint(Vec2(260.0f + (i * 37) % 250, 400.0f + (i * 53) % 220));
        if (finished) benchmark::DoNotOptimize(sprite->getCanvas()->readPixel(1, 1));
        ++i;
    }
    sprite->release();
}

void BM_OneStamp(benchmark::State& state) {
    oneStamp(state, false);
}
void BM_OneStampFinished(benchmark::State& state) {
    oneStamp(state, true);
}

// A finger drag of 60 frames, 12 units a frame, zigzagging over the canvas; each move
// stamps from the finger back toward where it was (two stamps with this brush).
void BM_Stroke60Moves(benchmark::State& state) {
    if (!benchView()) return state.SkipWithError("no GL view");
    CoverageSprite* sprite = makeCanvas();
    std::vector<Vec2> path;
    for (int k = 0; k <= 60; ++k) {
        const float t = k * 12.0f;
        path.push_back(Vec2(240.0f + std::fmod(t, 280.0f), 380.0f + 40.0f * (int(t) / 280)));
    }
    for (auto _ : state) {
        for (size_t k = 1; k < path.size(); ++k)
            sprite->paint(path[k], path[k - 1]);
    }
    sprite->release();
}

void BM_CoveredFraction(benchmark::State& state) {
    if (!benchView()) return state.SkipWithError("no GL view");
    CoverageSprite* sprite = makeCanvas();
    for (int y = 0; y < kCanvasH; y += 20)
        sprite->paint(Vec2(215, 359 + y), Vec2(553, 359 + y));
    float coverage = 0;
    for (auto _ : state) {
        coverage = sprite->coveredFraction();
        benchmark::DoNotOptimize(coverage);
    }
    state.counters["coverage"] = coverage;
    sprite->release();
}

}  // namespace

BENCHMARK(BM_OneStamp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneStampFinished)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stroke60Moves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoveredFraction)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
