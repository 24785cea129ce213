// The renderer's hot paths: a frame of many sprites (batched and not), and the
// 1x1 render-texture read-back behind every alpha-tested touch.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "BenchView.h"
#include "lace/lace.h"

using namespace lace;

namespace {

// Retained; null when it cannot be made.
Texture2D* solid(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<unsigned char> px;
    for (int i = 0; i < 32 * 32; ++i)
        px.insert(px.end(), {r, g, b, 200});
    Texture2D* t = rawTexture(px, 32, 32);
    if (t) t->retain();
    return t;
}

// 200 sprites of 4 textures; interleaved cycles the textures sprite by sprite, otherwise
// each texture shows in one run of 50 consecutive sprites.
void frameOfSprites(benchmark::State& state, bool interleaved) {
    if (!benchView()) {
        state.SkipWithError("no GL view");
        return;
    }
    Texture2D* textures[4] = {solid(255, 0, 0), solid(0, 255, 0), solid(0, 0, 255),
                              solid(255, 255, 0)};
    if (std::find(std::begin(textures), std::end(textures), nullptr) != std::end(textures)) {
        for (Texture2D* t : textures)
            LACE_SAFE_RELEASE(t);
        state.SkipWithError("the textures cannot be made");
        return;
    }
    Node* root = Node::create();
    root->retain();
    for (int i = 0; i < 200; ++i) {
        int which = interleaved ? i % 4 : i / 50;
        Sprite* s = Sprite::createWithTexture(textures[which]);
        s->setPosition(20.0f + (i * 37) % 730, 20.0f + (i * 53) % 990);
        root->addChild(s);
    }
    AutoreleasePool::getInstance().clear();
    Renderer* renderer = Renderer::getInstance();
    unsigned drawCalls = 0;
    for (auto _ : state) {
        renderer->clear();
        root->visit(renderer, Mat4(), 0);
        renderer->render();
        benchView()->present();
        drawCalls = renderer->getDrawCalls();
    }
    state.counters["draw_calls_per_frame"] = drawCalls;
    state.counters["sprites"] = 200;
    root->release();
    for (Texture2D* t : textures)
        t->release();
}

void BM_Frame200Sprites4Runs(benchmark::State& state) {
    frameOfSprites(state, false);
}
void BM_Frame200SpritesInterleaved(benchmark::State& state) {
    frameOfSprites(state, true);
}

// The alpha test as a button does it: a new 1x1 render texture, the picture stamped so that
// the touched pixel lands on it, read back as an image.
void BM_AlphaTest1x1ReadBack(benchmark::State& state) {
    if (!benchView()) {
        state.SkipWithError("no GL view");
        return;
    }
    Texture2D* t = solid(10, 20, 30);
    if (!t) {
        state.SkipWithError("the texture cannot be made");
        return;
    }
    Sprite* s = Sprite::createWithTexture(t);
    s->retain();
    s->setAnchorPoint(Vec2::ZERO);
    s->setPosition(-10, -12);
    Renderer* renderer = Renderer::getInstance();
    int alpha = 0;
    for (auto _ : state) {
        RenderTexture* rt = RenderTexture::create(1, 1);
        rt->beginWithClear(0, 0, 0, 0);
        s->visit(renderer, Mat4(), 0);
        rt->end();
        Image* image = rt->newImage();
        alpha = image->getData()[3];
        image->release();
        AutoreleasePool::getInstance().clear();
    }
    benchmark::DoNotOptimize(alpha);
    s->release();
    t->release();
}

// Making a texture of a decoded picture: the upload and the scans for its alpha bounds,
// bands and opaque part, for a dress (617 x 893, mostly transparent) and a background
// (768 x 1024, opaque).
void textureOf(benchmark::State& state, const char* file) {
    if (!benchView()) {
        state.SkipWithError("no GL view");
        return;
    }
    FileUtils::getInstance()->setResourceRoot(ORVANTA_RESOURCES_DIR);
    RefPtr<Image> image = adopt(new Image());
    if (!image->initWithImageFile(file)) {
        state.SkipWithError("the picture is missing");
        return;
    }
    for (auto _ : state) {
        auto* t = new Texture2D();
        const bool made = t->initWithImage(image.get());
        t->release();
        if (!made) {
            state.SkipWithError("the texture cannot be made");
            break;
        }
    }
}
void BM_TextureOfADress(benchmark::State& state) {
    textureOf(state, "images/dressup/dress3.png");
}
void BM_TextureOfABackground(benchmark::State& state) {
    textureOf(state, "images/bg/dressup.jpg");
}
BENCHMARK(BM_TextureOfADress)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextureOfABackground)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_Frame200Sprites4Runs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame200SpritesInterleaved)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AlphaTest1x1ReadBack)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
