// What the game's busiest screens ask of the GPU: the menu, the clothes rail, the
// accessories and the march, reached by playing the dressing script on a 1080x1920 frame,
// each drawn with sprites trimmed to their pictures' alpha bounds and untrimmed, frame
// for frame in turn, so both figures come from one run on the same machine state.
//
// Per screen: the area covered per frame in frames (overdraw) and the CPU time of a frame
// until it is finished, on one software-GL thread (LP_NUM_THREADS=1 unless set), all
// threads of the process counted; the ratios are trimmed / untrimmed.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "HeadlessGame.h"
#include "lace/lace.h"
#include "runner/Runner.h"
#include "runner/Script.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

// The game as the program runs it, played on by script up to each screen in turn.
struct Game : HeadlessGame {
    std::vector<orvanta::Command> script;
    size_t next = 0;
    std::string shown;  // the shot last played to
    bool ready = false;
};

Game& game() {
    static Game g = [] {
        Game made;
        if (!openHeadlessGame(made, "bench_overdraw", 1, kWidth, kHeight)) return made;
        std::ifstream in(std::string(ORVANTA_SOURCE_DIR) + "/tests/cli/scripts/dress_bride.txt");
        std::stringstream text;
        text << in.rdbuf();
        orvanta::ScriptResult parsed = orvanta::parseScript(text.str());
        if (!parsed.ok) return made;
        made.script = std::move(parsed.commands);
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
    const DrawnBothWays d = drawBothWays(state, game().view.get());
    const double frameArea = static_cast<double>(kWidth) * kHeight;
    state.counters["covered_untrimmed"] = d.area[0] / frameArea;
    state.counters["covered_trimmed"] = d.area[1] / frameArea;
    state.counters["covered_ratio"] = d.area[1] / d.area[0];
    state.counters["cpu_ms_untrimmed"] = d.cpuMs[0];
    state.counters["cpu_ms_trimmed"] = d.cpuMs[1];
    state.counters["cpu_ratio"] = d.cpuMs[1] / d.cpuMs[0];
    state.counters["draw_calls"] = d.drawCalls[1];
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
