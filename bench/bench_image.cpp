// PNG saving while the player waits: our encoder settings against libpng's defaults on a
// 637 x 913 picture (the size of the bride's cached figure), with the file sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "lace/lace.h"
#include "lace/platform/ImageCodec.h"

using namespace lace;

namespace {

const int kW = 637, kH = 913;

// A figure on a transparent background: filled ellipses with a top light, a darker
// outline, antialiased edges and a faint lace pattern. Straight alpha.
std::vector<unsigned char> figurePicture() {
    std::vector<unsigned char> px(size_t(kW) * kH * 4, 0);
    struct Ellipse {
        float cx, cy, rx, ry, r, g, b;
    } shapes[] = {{318, 520, 230, 380, 0.98f, 0.86f, 0.90f},
                  {318, 150, 90, 110, 0.99f, 0.88f, 0.78f},
                  {200, 400, 60, 200, 0.95f, 0.80f, 0.85f},
                  {436, 400, 60, 200, 0.95f, 0.80f, 0.85f},
                  {318, 300, 40, 40, 0.70f, 0.85f, 0.98f}};
    for (const Ellipse& e : shapes) {
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                float dx = (x + 0.5f - e.cx) / e.rx, dy = (y + 0.5f - e.cy) / e.ry;
                float d = (std::sqrt(dx * dx + dy * dy) - 1) * std::min(e.rx, e.ry);
                if (d > 1.5f) continue;
                float a = std::clamp(0.5f - d / 1.5f, 0.f, 1.f);
                float light = 0.85f + 0.15f * (1 - (y - (e.cy - e.ry)) / (2 * e.ry));
                float k = d > -3 ? 0.7f : light;
                float lace = 0.04f * std::sin(x * 0.35f) * std::sin(y * 0.35f);
                float rgb[3] = {std::clamp(e.r * k + lace, 0.f, 1.f),
                                std::clamp(e.g * k + lace, 0.f, 1.f),
                                std::clamp(e.b * k, 0.f, 1.f)};
                unsigned char* p = &px[(size_t(y) * kW + x) * 4];
                float da = p[3] / 255.f;
                for (int c = 0; c < 3; ++c) {
                    float under = da > 0 ? p[c] / 255.f : 0.f;
                    float out =
                        (rgb[c] * a + under * da * (1 - a)) / std::max(a + da * (1 - a), 1e-6f);
                    p[c] = static_cast<unsigned char>(std::lround(out * 255));
                }
                p[3] = static_cast<unsigned char>(std::lround((a + da * (1 - a)) * 255));
            }
        }
    }
    return px;
}

// A camera picture: smooth light with sensor noise, opaque, saved without alpha.
std::vector<unsigned char> photoPicture() {
    std::vector<unsigned char> px(size_t(kW) * kH * 3);
    unsigned seed = 1;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            seed = seed * 1103515245u + 12345u;
            int n = int((seed >> 16) % 9) - 4;
            unsigned char* p = &px[(size_t(y) * kW + x) * 3];
            p[0] = static_cast<unsigned char>(
                std::clamp(int(120 + 80 * std::sin(x * 0.01) + n), 0, 255));
            p[1] = static_cast<unsigned char>(
                std::clamp(int(100 + 60 * std::cos(y * 0.013) + n), 0, 255));
            p[2] = static_cast<unsigned char>(
                std::clamp(int(90 + 40 * std::sin((x + y) * 0.02) + n), 0, 255));
        }
    }
    return px;
}

const std::vector<unsigned char>& picture(int channels) {
    static const std::vector<unsigned char> figure = figurePicture();
    static const std::vector<unsigned char> photo = photoPicture();
    return channels == 4 ? figure : photo;
}

void encode(benchmark::State& state, const codec::PngSettings& settings) {
    int channels = static_cast<int>(state.range(0));
    const auto& px = picture(channels);
    std::vector<unsigned char> out;
    std::string error;
    for (auto _ : state) {
        if (!codec::encodePng(px.data(), kW, kH, channels, settings, &out, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(out.data());
    }
    std::vector<unsigned char> reference;
    codec::encodePng(px.data(), kW, kH, channels, codec::libraryDefaultPngSettings(), &reference,
                     &error);
    state.counters["bytes"] = double(out.size());
    state.counters["size_vs_default"] = double(out.size()) / double(reference.size());
    state.SetLabel(channels == 4 ? "figure RGBA" : "photo RGB");
}

void BM_PngEncodeOurs(benchmark::State& state) {
    encode(state, codec::fastPngSettings());
}
void BM_PngEncodeLibpngDefault(benchmark::State& state) {
    encode(state, codec::libraryDefaultPngSettings());
}
BENCHMARK(BM_PngEncodeOurs)->Arg(4)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEncodeLibpngDefault)->Arg(4)->Arg(3)->Unit(benchmark::kMillisecond);

// The whole save as the game does it: a premultiplied image, un-premultiplied, encoded and
// written atomically (fsync included).
void BM_ImageSaveToFile(benchmark::State& state) {
    std::vector<unsigned char> px = picture(4);
    Image::premultiplyPixels(px.data(), size_t(kW) * kH);
    auto* image = new Image();
    image->initWithRawData(px.data(), kW, kH, true);
    std::string path = std::filesystem::temp_directory_path().string() + "/bench_image_save.png";
    for (auto _ : state) {
        if (!image->saveToFile(path, false)) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove(path);
    image->release();
}
BENCHMARK(BM_ImageSaveToFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
