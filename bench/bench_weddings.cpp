// Ten weddings in one process: the whole autoplay wedding (bride and groom, every house,
// the ceremony, a favorite and an album copy), played again and again, with the engine
// reset and the game launched anew between weddings (as after its own quit). Each wedding
// has folders of its own: the autoplay checks what one wedding leaves in them. Memory is read after
// each wedding at the same point (engine reset, pool drained, unused textures dropped): the tenth
// must be within 5% of the first, and no GL object may be left at the end. Run once
// (Iterations(1)); the counters are the figures.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "lace/lace.h"
#include "lace/view/GLViewHeadless.h"
#include "runner/Runner.h"
#include "desktop/bridges/DesktopBridges.h"

extern "C" lace::Application* laceCreateApplication();

namespace {

long residentBytes() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return resident * ::sysconf(_SC_PAGESIZE);
}

// Bytes malloc has handed out and not had back: a leak shows here before RSS moves.
long heapInUse() {
    return static_cast<long>(mallinfo2().uordblks);
}

void BM_TenWeddingsInOneProcess(benchmark::State& state) {
    lace::Log::setQuiet(true);
    lace::RefPtr<lace::GLViewHeadless> view = lace::GLViewHeadless::create(1080, 1920);
    if (!view) {
        state.SkipWithError("no GL view");
        return;
    }
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    std::string scratch = std::filesystem::temp_directory_path().string() + "/bench_weddings." +
                          std::to_string(::getpid());
    auto* files = lace::FileUtils::getInstance();
    files->setResourceRoot(exe + "/../Resources");
    lace::AudioEngine::getInstance()->setMode(lace::AudioEngine::Mode::Headless);
    std::unique_ptr<lace::Application> app(laceCreateApplication());

    const int weddings = static_cast<int>(state.range(0));
    long rss[16] = {}, heap[16] = {};
    long frames = 0;
    bool failed = false;
    for (auto _ : state) {
        for (int w = 0; w < weddings && !failed; ++w) {
            auto* director = lace::Director::getInstance();
            director->reset();
            director->setOpenGLView(view.get());
            const std::string folder = scratch + "/" + std::to_string(w + 1);
            std::filesystem::create_directories(folder + "/data");
            std::filesystem::create_directories(folder + "/storage");
            if (!files->setWritablePath(folder + "/data")) {
                state.SkipWithError("the data folder cannot be used");
                failed = true;
                break;
            }
            files->setStorageRoot(folder + "/storage");
            lace::UserDefault::destroyInstance();
            lace::Random::seed(1);
            lace::Clock::useVirtualClock(1767225600000LL);
            installDesktopBridges();
            if (!app->applicationDidFinishLaunching()) {
                state.SkipWithError("the game did not start");
                failed = true;
                break;
            }
            std::unique_ptr<lace::FrameDriver> autoplay(app->createAutoplay());
            orvanta::Runner runner(view.get(), app.get(), {});
            runner.setDriver(autoplay.get());
            while (!runner.isStopped() && runner.stepFrame()) {
            }
            frames += static_cast<long>(runner.frameCount());
            if (autoplay->exitStatus() != 0) {
                state.SkipWithError(
                    ("wedding " + std::to_string(w + 1) + " did not finish").c_str());
                failed = true;
                break;
            }
            director->reset();
            lace::AutoreleasePool::getInstance().clear();
            lace::TextureCache::getInstance()->removeUnusedTextures();
            malloc_trim(0);
            rss[w] = residentBytes();
            heap[w] = heapInUse();
        }
    }
    lace::shutdown();
    view.reset();
    std::filesystem::remove_all(scratch);
    if (failed) return;
    lace::GLResourceCounts alive = lace::getGLResourceCounts();
    const double MB = 1024.0 * 1024.0;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["rss_first_MB"] = rss[0] / MB;
    state.counters["rss_last_MB"] = rss[weddings - 1] / MB;
    state.counters["rss_growth_pct"] = 100.0 * (rss[weddings - 1] - rss[0]) / rss[0];
    state.counters["heap_first_MB"] = heap[0] / MB;
    state.counters["heap_last_MB"] = heap[weddings - 1] / MB;
    state.counters["heap_growth_pct"] = 100.0 * (heap[weddings - 1] - heap[0]) / heap[0];
    state.counters["gl_objects_left"] =
        static_cast<double>(alive.textures + alive.programs + alive.framebuffers);
    for (int w = 0; w < weddings; ++w)
        std::fprintf(stderr, "bench_weddings: after wedding %d: RSS %.1f MB, heap %.1f MB\n", w + 1,
                     rss[w] / MB, heap[w] / MB);
}
BENCHMARK(BM_TenWeddingsInOneProcess)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
