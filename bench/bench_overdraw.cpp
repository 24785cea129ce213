// What the game's busiest screens ask of the GPU: the menu, the clothes rail, the
// accessories and the march, reached by playing the dressing script on a 1080x1920 frame,
// each drawn with sprites trimmed to their pictures' alpha bounds and untrimmed, frame
// for frame in turn, so both figures come from one run on the same machine state.
//
// Per screen: the area covered per frame in frames (overdraw) and the CPU time of a frame
// until it is finished, on one software-GL thread (LP_NUM_THREADS=1 unless set), all
// threads of the process counted; the ratios are trimmed / untrimmed.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "AppDelegate.h"
#include "lace/lace.h"
#include "lace/view/GLViewHeadless.h"
#include "runner/Runner.h"
#include "runner/Script.h"
#include "desktop/bridges/DesktopBridges.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The game as the program runs it, played on by script up to each screen in turn.
struct Game {
    lace::RefPtr<lace::GLView> view;
    std::unique_ptr<AppDelegate> app;
    std::unique_ptr<orvanta::Runner> runner;
    std::vector<orvanta::Command> script;
    size_t next = 0;
    std::string shown;  // the shot last played to
    bool ready = false;
};

Game& game() {
    static Game g = [] {
        Game made;
        setenv("LP_NUM_THREADS", "1", 0);
        lace::Log::setQuiet(true);
        lace::Random::seed(1);
        lace::Clock::useVirtualClock(1767225600000LL);
        std::string data = std::filesystem::temp_directory_path().string() + "/bench_overdraw." +
                           std::to_string(::getpid());
        std::filesystem::create_directories(data + "/data");
        std::filesystem::create_directories(data + "/storage");
        auto* files = lace::FileUtils::getInstance();
        files->setResourceRoot(ORVANTA_RESOURCES_DIR);
        if (!files->setWritablePath(data + "/data")) return made;
        files->setStorageRoot(data + "/storage");
        made.view = lace::GLViewHeadless::create(kWidth, kHeight);
        if (!made.view) return made;
        lace::Director::getInstance()->setOpenGLView(made.view.get());
        std::ifstream in(std::string(ORVANTA_SOURCE_DIR) + "/tests/cli/scripts/dress_bride.txt");
        std::stringstream text;
        text << in.rdbuf();
        orvanta::ScriptResult parsed = orvanta::parseScript(text.str());
        if (!parsed.ok) return made;
        made.script = std::move(parsed.commands);
        made.app = std::make_unique<AppDelegate>();
        made.runner = std::make_unique<orvanta::Runner>(made.view.get(), made.app.get(),
                                                        orvanta::RunConfig());
        installDesktopBridges();
        made.ready = made.app->applicationDidFinishLaunching();
        return made;
    }();
    return g;
}

// Plays the script on to the shot named `shot` (past it), or to its first tap for "".
// The benchmark library calls each benchmark more than once: a screen stays reached.
bool playTo(const std::string& shot) {
    Game& g = game();
    if (g.next > 0 && g.shown == shot) return true;
    g.shown = shot;
    while (g.next < g.script.size()) {
        const orvanta::Command& c = g.script[g.next];
        if (shot.empty() && c.kind == orvanta::Command::Kind::TAP) return true;
        ++g.next;
        if (c.kind == orvanta::Command::Kind::SHOT) {
            if (c.name == shot) return true;
            continue;
        }
        std::string error;
        if (g.runner->runCommand(c, &error) != 0) return false;
    }
    return false;
}

void drawnScreen(benchmark::State& state, const std::string& shot) {
    if (!game().ready) {
        state.SkipWithError("the game did not start headless");
        return;
    }
    if (!playTo(shot)) {
        state.SkipWithError("the script did not reach the screen");
        return;
    }
    auto* director = lace::Director::getInstance();
    lace::Renderer* renderer = director->getRenderer();
    double cpu[2] = {0, 0}, area[2] = {0, 0};
    unsigned drawCalls[2] = {0, 0};
    for (auto _ : state) {
        for (int trimmed = 0; trimmed < 2; ++trimmed) {
            lace::Sprite::setTrimming(trimmed == 1);
            double start = processCpuMs();
            director->drawScene();
            game().view->present();  // until the frame is finished
            cpu[trimmed] += processCpuMs() - start;
            area[trimmed] = renderer->getCoveredArea();
            drawCalls[trimmed] = renderer->getDrawCalls();
        }
        lace::AutoreleasePool::getInstance().clear();
    }
    lace::Sprite::setTrimming(true);
    const double frames = static_cast<double>(state.iterations());
    const double frameArea = static_cast<double>(kWidth) * kHeight;
    state.counters["covered_untrimmed"] = area[0] / frameArea;
    state.counters["covered_trimmed"] = area[1] / frameArea;
    state.counters["covered_ratio"] = area[1] / area[0];
    state.counters["cpu_ms_untrimmed"] = cpu[0] / frames;
    state.counters["cpu_ms_trimmed"] = cpu[1] / frames;
    state.counters["cpu_ratio"] = cpu[1] / cpu[0];
    state.counters["draw_calls"] = drawCalls[1];
}

// Registered in the order the script reaches them.
void BM_Menu(benchmark::State& state) {
    drawnScreen(state, "");
}
void BM_Rail(benchmark::State& state) {
    drawnScreen(state, "dress_rail.png");
}
void BM_Accessories(benchmark::State& state) {
    drawnScreen(state, "dress_accessories.png");
}
void BM_March(benchmark::State& state) {
    drawnScreen(state, "dress_march.png");
}
BENCHMARK(BM_Menu)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(2);
BENCHMARK(BM_Rail)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(2);
BENCHMARK(BM_Accessories)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(2);
BENCHMARK(BM_March)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
