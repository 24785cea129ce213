// What the game benchmarks stand on: a phone-sized headless view with the game's design size,
// the asset pack beside the program on the game's search paths, a quiet log, and scratch
// folders a run has to itself.
#pragma once

#include <time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "framework/VisibleRect.h"
#include "lace/lace.h"
#include "lace/view/GLViewHeadless.h"

// "<root>/<name>.<pid>", made; root is the temp folder unless one is given. Runs side by side
// never share one.
inline std::string scratchFolder(const std::string& name, const char* root = nullptr) {
    const std::string folder =
        (root ? std::string(root) : std::filesystem::temp_directory_path().string()) + "/" + name +
        "." + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    return folder;
}

// The 1080 x 1920 view made the director's, once per process; false where GL cannot start
// (callers skip then). The data folder is left to the caller.
inline bool openStage() {
    static bool ready = [] {
        lace::Log::setQuiet(true);
        auto* view = lace::GLViewHeadless::create(1080, 1920);
        if (!view) return false;
        view->retain();
        VisibleRect::setupVisibleRect(lace::Size(1080, 1920), lace::Size(768, 1024));
        const lace::Size& real = VisibleRect::getRealDesignSize();
        view->setDesignResolutionSize(real.width, real.height, lace::ResolutionPolicy::NO_BORDER);
        lace::Director::getInstance()->setOpenGLView(view);
        std::string exe = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
        auto* files = lace::FileUtils::getInstance();
        files->setResourceRoot(exe + "/../Resources");
        files->setSearchPaths({"button", "images", "images/bg", "images/cake", "images/dressup",
                               "images/makeup", "images/card", "btn_decoration", "particle",
                               "sound"});
        return true;
    }();
    return ready;
}

// n frames of 1/60 s, drawn where asked.
inline void frames(int n, bool draw = false) {
    for (int i = 0; i < n; ++i)
        lace::Director::getInstance()->stepFrame(1.0f / 60, draw);
}

// The longest frame the main thread spends while a save runs: `save` in a frame of its own
// (as a tap's handler starts one), then the frames until the engine's worker has told
// everything, each timed; at most ten seconds of frames. Paced, the save is all in its own
// frame, as before the worker; beside the frames, the worker writes while they run.
struct SaveFrames {
    double longestMs = 0;
    // The main thread's own processor time in its busiest frame: without the waits for the
    // software GL's rasteriser threads (a device's GPU) and for the worker.
    double longestCpuMs = 0;
    int frames = 0;  // the save's frame and those until it was told
};
inline double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
inline SaveFrames saveFrames(const std::function<void()>& save) {
    using Clock = std::chrono::steady_clock;
    SaveFrames out;
    auto frame = [&](const std::function<void()>& work) {
        const auto start = Clock::now();
        const double cpu = threadCpuMs();
        if (work) work();
        lace::Director::getInstance()->stepFrame(1.0f / 60, false);
        out.longestMs = std::max(
            out.longestMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        out.longestCpuMs = std::max(out.longestCpuMs, threadCpuMs() - cpu);
        ++out.frames;
    };
    frame(save);
    for (int i = 0; i < 600 && !lace::Worker::isIdle(); ++i) {
        // A frame's worth of time for the worker, as the display's pacing would give it.
        std::this_thread::sleep_for(std::chrono::microseconds(16700));
        frame({});
    }
    return out;
}

// A save-frames benchmark: range(0) paced (1) or beside the frames (0); each round's time is
// its longest frame; `between` runs untimed after each round.
inline void timeSaveFrames(benchmark::State& state, const std::function<void()>& save,
                           const std::function<void()>& between = {}) {
    lace::Worker::setPaced(state.range(0) != 0);
    SaveFrames last;
    for (auto _ : state) {
        last = saveFrames(save);
        state.SetIterationTime(last.longestMs / 1000);
        lace::AutoreleasePool::getInstance().clear();
        if (between) between();
    }
    state.counters["frames"] = last.frames;
    state.counters["mainCpuMs"] = last.longestCpuMs;
    lace::Worker::setPaced(false);
}
#define SAVE_FRAMES_BENCHMARK(name) \
    BENCHMARK(name)->Arg(1)->Arg(0)->ArgName("paced")->UseManualTime()->Unit(benchmark::kMillisecond)
