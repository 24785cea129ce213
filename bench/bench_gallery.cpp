// What opening the gallery costs on the main thread, as the favorites grow: the goal is one
// frame (16.7 ms) with a hundred ordinary favorites, and thumbnail memory that does not grow
// with their number (only those in view are decoded); a gallery of oversized files from
// outside costs no more (refused from their headers, or fitted while they decode).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "BenchStage.h"
#include "Favorites.h"
#include "GalleryLayer.h"
#include "codebase/core/platform/systemfunction/SystemFunctionManager.h"
#include "desktop/bridges/SystemFunctionManager_Desktop.h"
#include "lace/lace.h"
#include "widgets/FavoriteAdapter.h"
#include "widgets/GridView.h"

namespace {

namespace fs = std::filesystem;

std::string g_scratch;

bool setUp() {
    static bool ready = [] {
        if (!openStage()) return false;
        g_scratch = scratchFolder("bench_gallery");
        fs::create_directories(g_scratch + "/data");
        auto* files = lace::FileUtils::getInstance();
        if (!files->setWritablePath(g_scratch + "/data")) return false;
        SystemFunctionManager::install(new SystemFunctionManager_Desktop());
        return true;
    }();
    return ready;
}

// A storage of its own holding `count` copies of one favorite: an ordinary one as the
// ceremony saves it (the visible size, its thumbnail at 0.27), or an 8192 x 8192 PNG pair
// of a few hundred KB each.
bool fillStorage(const std::string& name, int count, bool oversized) {
    const std::string storage = g_scratch + "/" + name;
    fs::remove_all(storage);
    fs::create_directories(storage);
    lace::FileUtils::getInstance()->setStorageRoot(storage);
    const std::string fav = Favorites::favoriteDir("Orvanta"), thumbs = Favorites::thumbnailDir("Orvanta");
    fs::create_directories(thumbs);
    std::string first;
    if (oversized) {
        std::vector<unsigned char> zeros(size_t(8192) * 8192 * 4, 0);
        lace::RefPtr<lace::Image> huge = lace::adopt(new lace::Image());
        if (!huge->initWithRawData(zeros.data(), 8192, 8192) || !huge->saveToFile(fav + "/0.png"))
            return false;
        fs::copy_file(fav + "/0.png", thumbs + "/0.png");
        first = "0.png";
    } else {
        Favorites::getInstance().setThumbScale(0.27f);
        const lace::Size visible = lace::Director::getInstance()->getVisibleSize();
        lace::RenderTexture* rt = lace::RenderTexture::create(static_cast<int>(visible.width),
                                                              static_cast<int>(visible.height));
        rt->beginWithClear(0.8f, 0.3f, 0.4f, 1);
        rt->end();
        if (!Favorites::getInstance().saveToFavorite(rt, "Orvanta")) return false;
        lace::AutoreleasePool::getInstance().clear();
        for (const auto& e : fs::directory_iterator(thumbs))
            first = e.path().filename().string();
    }
    for (int i = 1; i < count; ++i) {
        const std::string n = std::to_string(1000 + i) + ".png";
        fs::copy_file(fav + "/" + first, fav + "/" + n);
        fs::copy_file(thumbs + "/" + first, thumbs + "/" + n);
    }
    return true;
}

// The gallery made and its first frame run, undrawn: what the tap on the menu's favorites
// button costs the main thread before the grid is drawn (drawing it costs what any screen
// of its size does).
void openGallery(benchmark::State& state, bool oversized) {
    if (!setUp()) return state.SkipWithError("no GL view");
    const int count = static_cast<int>(state.range(0));
    if (!fillStorage(oversized ? "oversized" : "ordinary", count, oversized))
        return state.SkipWithError("cannot make the favorites");
    lace::Scene* scene = lace::Scene::create();
    lace::Director::getInstance()->runWithScene(scene);
    frames(1);
    double decoded = 0, bytes = 0;
    for (auto _ : state) {
        GalleryLayer* gallery = GalleryLayer::create();
        scene->addChild(gallery);
        frames(1);
        state.PauseTiming();
        decoded = bytes = 0;
        auto* adapter = dynamic_cast<FavoriteAdapter*>(gallery->getGrid()->getAdapter());
        for (const auto& t : adapter->getTextures()) {
            if (!t) continue;
            ++decoded;
            bytes += double(t->getPixelsWide()) * t->getPixelsHigh() * 4;
        }
        gallery->removeFromParentAndCleanup(true);
        frames(1);
        state.ResumeTiming();
    }
    state.counters["favorites"] = count;
    state.counters["thumbnails_decoded"] = decoded;
    state.counters["thumbnail_KiB"] = bytes / 1024;
    lace::Director::getInstance()->runWithScene(lace::Scene::create());
    frames(1);
}

void BM_OpenGallery(benchmark::State& state) {
    openGallery(state, false);
}
BENCHMARK(BM_OpenGallery)->Arg(4)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_OpenGalleryOfOversizedFiles(benchmark::State& state) {
    openGallery(state, true);
}
BENCHMARK(BM_OpenGalleryOfOversizedFiles)->Arg(10)->Unit(benchmark::kMillisecond);

// A frame of the open gallery drawn, once the thumbnails in view are in: its draw calls
// should not grow with the favorites scrolled out of the grid's view; its covered area (in
// frames) should stay at most 2.
void BM_DrawGallery(benchmark::State& state) {
    if (!setUp()) return state.SkipWithError("no GL view");
    const int count = static_cast<int>(state.range(0));
    if (!fillStorage("drawn", std::max(count, 1), false))
        return state.SkipWithError("cannot make the favorites");
    if (count == 0) {  // the one favorite made to copy goes again
        for (const std::string& dir :
             {Favorites::favoriteDir("Orvanta"), Favorites::thumbnailDir("Orvanta")})
            for (const auto& e : fs::directory_iterator(dir))
                if (e.is_regular_file()) fs::remove(e.path());
    }
    lace::Scene* scene = lace::Scene::create();
    lace::Director::getInstance()->runWithScene(scene);
    frames(1);
    GalleryLayer* gallery = GalleryLayer::create();
    scene->addChild(gallery);
    frames(10);
    lace::Renderer* renderer = lace::Director::getInstance()->getRenderer();
    double calls = 0, quads = 0, covered = 0;
    for (auto _ : state) {
        frames(1, true);
        calls = renderer->getDrawCalls();
        quads = renderer->getDrawnQuads();
        covered = renderer->getCoveredArea();
    }
    state.counters["favorites"] = count;
    state.counters["draw_calls"] = calls;
    state.counters["quads"] = quads;
    state.counters["covered"] = covered / (1080.0 * 1920.0);
    gallery->removeFromParentAndCleanup(true);
    lace::Director::getInstance()->runWithScene(lace::Scene::create());
    frames(1);
}
BENCHMARK(BM_DrawGallery)->Arg(0)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
