// The game as the program runs it, in a benchmark's process: a headless view of its own
// frame, scratch data and storage folders, the built asset pack, a virtual clock, one
// software-GL thread (LP_NUM_THREADS=1 unless set), the runner and the desktop bridges.
// And a screen of it drawn with sprite trimming off and on, frame for frame in turn, so both
// figures come from one run on the same machine state: per way the covered area of its last
// frame (in frame pixels), its draw calls, and the CPU time of a frame until it is finished
// (all threads of the process counted).
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "AppDelegate.h"
#include "desktop/bridges/DesktopBridges.h"
#include "lace/lace.h"
#include "lace/view/GLViewHeadless.h"
#include "runner/Runner.h"

struct HeadlessGame {
    lace::RefPtr<lace::GLView> view;
    std::unique_ptr<AppDelegate> app;
    std::unique_ptr<orvanta::Runner> runner;
};

// Made but not launched (a driver may be set first); false where it cannot start.
inline bool openHeadlessGame(HeadlessGame& g, const std::string& name, unsigned seed, int width,
                             int height) {
    setenv("LP_NUM_THREADS", "1", 0);
    lace::Log::setQuiet(true);
    lace::Random::seed(seed);
    lace::Clock::useVirtualClock(1767225600000LL);
    std::string data = std::filesystem::temp_directory_path().string() + "/" + name + "." +
                       std::to_string(::getpid());
    std::filesystem::create_directories(data + "/data");
    std::filesystem::create_directories(data + "/storage");
    auto* files = lace::FileUtils::getInstance();
    files->setResourceRoot(ORVANTA_RESOURCES_DIR);
    if (!files->setWritablePath(data + "/data")) return false;
    files->setStorageRoot(data + "/storage");
    g.view = lace::GLViewHeadless::create(width, height);
    if (!g.view) return false;
    lace::Director::getInstance()->setOpenGLView(g.view.get());
    g.app = std::make_unique<AppDelegate>();
    g.runner = std::make_unique<orvanta::Runner>(g.view.get(), g.app.get(), orvanta::RunConfig());
    installDesktopBridges();
    return true;
}

struct DrawnBothWays {
    double cpuMs[2] = {0, 0};  // per frame; [0] untrimmed, [1] trimmed
    double area[2] = {0, 0};
    unsigned drawCalls[2] = {0, 0};
};

inline double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

inline DrawnBothWays drawBothWays(benchmark::State& state, lace::GLView* view) {
    auto* director = lace::Director::getInstance();
    lace::Renderer* renderer = director->getRenderer();
    DrawnBothWays d;
    for (auto _ : state) {
        for (int trimmed = 0; trimmed < 2; ++trimmed) {
            lace::Sprite::setTrimming(trimmed == 1);
            double start = processCpuMs();
            director->drawScene();
            view->present();  // until the frame is finished
            d.cpuMs[trimmed] += processCpuMs() - start;
            d.area[trimmed] = renderer->getCoveredArea();
            d.drawCalls[trimmed] = renderer->getDrawCalls();
        }
        lace::AutoreleasePool::getInstance().clear();
    }
    lace::Sprite::setTrimming(true);
    const double frames = static_cast<double>(state.iterations());
    d.cpuMs[0] /= frames;
    d.cpuMs[1] /= frames;
    return d;
}
