// Recolouring runs on a tap: a whole 717 x 624 picture must fit in one frame on one core.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "lace/lace.h"
#include "widgets/ImageColorSpace.h"

namespace {

constexpr int kWidth = 717, kHeight = 624;

// Every pixel differs from its neighbour, so no run of equal pixels helps.
std::vector<unsigned char> noisyPicture() {
    std::vector<unsigned char> px(static_cast<size_t>(kWidth) * kHeight * 4);
    uint32_t seed = 12345;
    for (size_t i = 0; i < px.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        px[i] = static_cast<unsigned char>(seed >> 24);
    }
    return px;
}

// As the asset pictures are drawn: a filled shape lit from the top (a vertical gradient),
// a soft outline, transparent around it.
std::vector<unsigned char> paintedPicture() {
    std::vector<unsigned char> px(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            unsigned char* p = &px[(static_cast<size_t>(y) * kWidth + x) * 4];
            const int dx = x - kWidth / 2, dy = y - kHeight / 2;
            const int r2 = dx * dx + dy * dy;
            if (r2 >= 284 * 284) continue;
            const int light = 60 * (kHeight - y) / kHeight;
            p[0] = static_cast<unsigned char>(190 + light);
            p[1] = static_cast<unsigned char>(110 + light);
            p[2] = static_cast<unsigned char>(130 + light / 2);
            p[3] = r2 < 276 * 276 ? 255 : static_cast<unsigned char>(255 - (r2 - 276 * 276) / 18);
        }
    }
    return px;
}

void run(benchmark::State& state, const std::vector<unsigned char>& pixels) {
    auto* source = new lace::Image();
    source->initWithRawData(pixels.data(), kWidth, kHeight, false);
    for (auto _ : state) {
        lace::Image* result = ImageColorSpace::imageWithHSB(source, -30, 40, 20);
        benchmark::DoNotOptimize(result->getData());
        lace::AutoreleasePool::getInstance().clear();
    }
    source->release();
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_RecolourNoisy(benchmark::State& state) {
    run(state, noisyPicture());
}
void BM_RecolourPainted(benchmark::State& state) {
    run(state, paintedPicture());
}

}  // namespace

BENCHMARK(BM_RecolourNoisy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecolourPainted)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
