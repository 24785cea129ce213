// What the player waits for at the ceremony and in the booth: the scene drawn into its
// picture (getImage), that picture kept as a favorite with its thumbnail (behind the
// dialog), and a camera's 1200 x 1800 JPEG decoded, turned upright and made a texture.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchStage.h"
#include "Favorites.h"
#include "PictureKeeping.h"
#include "GameControl.h"
#include "GameData.h"
#include "CeremonyLayer.h"
#include "codebase/core/platform/systemfunction/SystemFunctionManager.h"
#include "desktop/bridges/SystemFunctionManager_Desktop.h"
#include "framework/GameScene.h"
#include "framework/WeddingStepHost.h"
#include "lace/lace.h"

namespace {

std::string g_scratch;

// The stage, with scratch data and storage folders.
bool setUp() {
    static bool ready = [] {
        if (!openStage()) return false;
        g_scratch = scratchFolder("bench_ceremony");
        std::filesystem::create_directories(g_scratch + "/data");
        std::filesystem::create_directories(g_scratch + "/storage");
        auto* files = lace::FileUtils::getInstance();
        if (!files->setWritablePath(g_scratch + "/data")) return false;
        files->setStorageRoot(g_scratch + "/storage");
        SystemFunctionManager::install(new SystemFunctionManager_Desktop());
        return true;
    }();
    return ready;
}

// The ceremony with the couple on, as the church opens it.
CeremonyLayer* openCeremony() {
    GameData::clearData();
    GameData::setHuman(2);
    GameData::saveHumanPicture();
    GameData::setHuman(0);
    GameData::saveHumanPicture();
    GameScene* scene = GameScene::create();
    scene->setOper(WeddingStepHost::create());
    GameControl::getInstance().changeScene(scene);
    frames(2);
    StepHost* host = GameControl::getInstance().getStepHost();
    GameControl::getInstance().goTo(StepId::Ceremony);
    frames(60);
    return dynamic_cast<CeremonyLayer*>(host->getCurrentStep());
}

void leave() {
    GameControl::getInstance().changeScene(lace::Scene::create());
    frames(1);
}

void BM_CeremonyGetImage(benchmark::State& state) {
    if (!setUp()) return state.SkipWithError("no GL view");
    CeremonyLayer* ceremony = openCeremony();
    if (!ceremony) return state.SkipWithError("the ceremony did not come up");
    for (auto _ : state) {
        benchmark::DoNotOptimize(ceremony->getImage());
        lace::AutoreleasePool::getInstance().clear();
    }
    leave();
}
BENCHMARK(BM_CeremonyGetImage)->Unit(benchmark::kMillisecond);

// The picture (768 x 1365 RGB PNG) and its thumbnail at 0.27, as the dialog's yes runs it.
void BM_SaveToFavorite(benchmark::State& state) {
    if (!setUp()) return state.SkipWithError("no GL view");
    CeremonyLayer* ceremony = openCeremony();
    if (!ceremony) return state.SkipWithError("the ceremony did not come up");
    lace::RenderTexture* picture = ceremony->getImage();
    picture->retain();
    bool ok = true;
    for (auto _ : state) {
        ok = Favorites::getInstance().saveToFavorite(picture, "Orvanta") && ok;  // waited for
        lace::AutoreleasePool::getInstance().clear();
        state.PauseTiming();
        std::filesystem::remove_all(g_scratch + "/storage/Orvanta");
        state.ResumeTiming();
    }
    if (!ok) state.SkipWithError("a save failed");
    picture->release();
    leave();
}
BENCHMARK(BM_SaveToFavorite)->Unit(benchmark::kMillisecond);

// The dialog's yes as the frame that runs it (the picture drawn, read back and handed on),
// then the frames until the notice is up: the longest of them is the time reported (goal:
// one frame, 16.7 ms). Paced 1 is the save in its own frame, as before the worker; 0 the
// worker beside the frames, as a player's game runs.
void BM_FavoriteSaveLongestFrame(benchmark::State& state) {
    if (!setUp()) return state.SkipWithError("no GL view");
    CeremonyLayer* ceremony = openCeremony();
    if (!ceremony) return state.SkipWithError("the ceremony did not come up");
    timeSaveFrames(
        state, [ceremony] { PictureKeeping::toFavorites(ceremony->getImage()); },
        [] { std::filesystem::remove_all(g_scratch + "/storage/Orvanta"); });
    leave();
}
SAVE_FRAMES_BENCHMARK(BM_FavoriteSaveLongestFrame);

// Stored sideways with orientation 6, as a phone held upright writes it.
void BM_CameraJpegToTexture(benchmark::State& state) {
    if (!setUp()) return state.SkipWithError("no GL view");
    const std::string path =
        std::string(ORVANTA_SOURCE_DIR) + "/tests/data/exif-orientation/Portrait_6.jpg";
    lace::Size size;
    for (auto _ : state) {
        lace::Texture2D* texture = lace::Texture2D::createWithImageFile(path);
        if (!texture) return state.SkipWithError("cannot read the picture");
        size = texture->getContentSize();
        lace::AutoreleasePool::getInstance().clear();
    }
    state.counters["width"] = size.width;
    state.counters["height"] = size.height;
}
BENCHMARK(BM_CameraJpegToTexture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
