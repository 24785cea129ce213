// Recolouring runs on a tap: a whole 717 x 624 picture must fit in one frame on one core.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <string>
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
    if (!source->initWithRawData(pixels.data(), kWidth, kHeight, false)) {
        source->release();
        state.SkipWithError("the source picture cannot be made");
        return;
    }
    for (auto _ : state) {
        lace::Image* result = ImageColorSpace::imageWithHSB(source, -30, 40, 20);
        benchmark::DoNotOptimize(result->getData());
        lace::AutoreleasePool::getInstance().clear();
    }
    source->release();
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

// The card screen's colour base as the asset generator draws it, decoded as the game loads it.
std::vector<unsigned char> cardColourBase() {
    char exe[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string path = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string();
    path = path.substr(0, path.find_last_of('/')) + "/../Resources/images/card/color/color0_1.png";
    auto* image = new lace::Image();
    std::vector<unsigned char> px;
    if (image->initWithImageFile(path) && image->getWidth() == kWidth &&
        image->getHeight() == kHeight) {
        px.assign(image->getData(), image->getData() + image->getDataLen());
    }
    image->release();
    return px;
}

void BM_RecolourNoisy(benchmark::State& state) {
    run(state, noisyPicture());
}
void BM_RecolourCardColourBase(benchmark::State& state) {
    const std::vector<unsigned char> px = cardColourBase();
    if (px.empty()) return state.SkipWithError("no card colour base in build/Resources");
    run(state, px);
}
void BM_RecolourPainted(benchmark::State& state) {
    run(state, paintedPicture());
}

}  // namespace

BENCHMARK(BM_RecolourNoisy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecolourPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecolourCardColourBase)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
