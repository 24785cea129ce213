// The program as a whole, run as child processes next to this benchmark (build/bin):
// - start to exit: `orvanta --headless` drawing one frame, against minimal_egl (an EGL
//   program that clears and draws one quad), in turn, in the same run;
// - a headless run's sound: the check of its first sound, and ending the sound engine after
//   it (a headless run opens no device, so the exit waits for none);
// - peak memory of drawn runs: the autoplay drawn every frame against undrawn, and a drawn
//   monkey of 2000 events against one of 500 (flat when drawn frames do not pile up).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "lace/lace.h"

extern char** environ;

namespace {

std::string binDir() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

struct Child {
    bool ok = false;
    double ms = 0;
    double peakMiB = 0;
};

// Runs argv to its end with stdout and stderr dropped; wall time and peak resident memory.
Child run(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Child c;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return c;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return c;
    c.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    c.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    c.peakMiB = usage.ru_maxrss / 1024.0;
    return c;
}

// A headless run of the game in fresh folders of its own.
std::vector<std::string> orvanta(const std::vector<std::string>& more) {
    static int n = 0;
    std::string dir = std::filesystem::temp_directory_path().string() + "/bench_run." +
                      std::to_string(::getpid()) + "." + std::to_string(n++);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::vector<std::string> a = {binDir() + "/orvanta", "--headless",    "--data-dir",
                                  dir + "/data",         "--storage-dir", dir + "/storage"};
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

void BM_StartToExitAgainstMinimalEgl(benchmark::State& state) {
    double game = 0, minimal = 0;
    for (auto _ : state) {
        Child m = run({binDir() + "/minimal_egl"});
        Child g = run(orvanta({"--frames", "1", "--draw-every-frame"}));
        if (!m.ok || !g.ok) {
            state.SkipWithError("a run failed");
            return;
        }
        minimal += m.ms;
        game += g.ms;
    }
    const double n = double(state.iterations());
    state.counters["orvanta_ms"] = game / n;
    state.counters["minimal_egl_ms"] = minimal / n;
    state.counters["ratio"] = game / minimal;
}
BENCHMARK(BM_StartToExitAgainstMinimalEgl)->Iterations(20)->Unit(benchmark::kMillisecond);

double timedMs(const std::function<void()>& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void BM_HeadlessSoundEnd(benchmark::State& state) {
    lace::Log::setQuiet(true);
    auto* files = lace::FileUtils::getInstance();
    files->setResourceRoot(ORVANTA_RESOURCES_DIR);
    files->setSearchPaths({"sound"});
    double checking = 0, ending = 0;
    for (auto _ : state) {
        lace::AudioEngine::getInstance()->setMode(lace::AudioEngine::Mode::Headless);
        // The first sound of a run: the check decodes it whole (a new engine checks afresh).
        checking += timedMs([] { lace::AudioEngine::getInstance()->playEffect("start.mp3"); });
        ending += timedMs([] { lace::AudioEngine::end(); });
    }
    const double n = double(state.iterations());
    state.counters["first_sound_ms"] = checking / n;
    state.counters["end_ms"] = ending / n;
}
BENCHMARK(BM_HeadlessSoundEnd)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_DrawnAutoplayPeakMemory(benchmark::State& state) {
    double undrawn = 0, drawn = 0;
    for (auto _ : state) {
        Child u = run(orvanta({"--autoplay"}));
        Child d = run(orvanta({"--autoplay", "--draw-every-frame"}));
        if (!u.ok || !d.ok) {
            state.SkipWithError("a run failed");
            return;
        }
        undrawn = u.peakMiB;
        drawn = d.peakMiB;
        state.counters["drawn_s"] = d.ms / 1000;
        state.counters["undrawn_s"] = u.ms / 1000;
    }
    state.counters["undrawn_MiB"] = undrawn;
    state.counters["drawn_MiB"] = drawn;
    state.counters["ratio"] = drawn / undrawn;
}
BENCHMARK(BM_DrawnAutoplayPeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

void BM_DrawnMonkeyPeakMemory(benchmark::State& state) {
    double small = 0, large = 0;
    for (auto _ : state) {
        Child a = run(orvanta({"--monkey", "500", "--draw-every-frame"}));
        Child b = run(orvanta({"--monkey", "2000", "--draw-every-frame"}));
        if (!a.ok || !b.ok) {
            state.SkipWithError("a run failed");
            return;
        }
        small = a.peakMiB;
        large = b.peakMiB;
    }
    state.counters["monkey500_MiB"] = small;
    state.counters["monkey2000_MiB"] = large;
    state.counters["ratio"] = large / small;
}
BENCHMARK(BM_DrawnMonkeyPeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
