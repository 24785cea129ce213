// The covered area of every screen a wedding passes through, as the seeded autoplay
// (`--autoplay --seed 7`) meets them on a 1080x1920 frame: the game is played in this process
// step by step to a moment of each screen, which is then drawn with trimming on and off,
// frame for frame in turn.
//
// Per screen: the area covered per frame in frames (overdraw; the goal is at most 2), the
// draw calls, and the CPU time of a frame until it is finished, on one software-GL thread
// (LP_NUM_THREADS=1 unless set); the ratios are trimmed / untrimmed.
#include <benchmark/benchmark.h>

#include <string>

#include "HeadlessGame.h"
#include "Autoplay.h"
#include "lace/lace.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

struct Game : HeadlessGame {
    std::unique_ptr<lace::FrameDriver> driver;
    Autoplay* autoplay = nullptr;
    std::string reached;  // the moment last played to
    bool ready = false;
};

Game& game() {
    static Game g = [] {
        Game made;
        if (!openHeadlessGame(made, "bench_screens", 7, kWidth, kHeight)) return made;
        made.driver.reset(made.app->createAutoplay());
        made.autoplay = dynamic_cast<Autoplay*>(made.driver.get());
        if (!made.autoplay) return made;
        made.runner->setDriver(made.driver.get());
        made.ready = made.app->applicationDidFinishLaunching();
        return made;
    }();
    return g;
}

// Plays on until the autoplay's step `step` is the current one, then `frames` frames more.
// The benchmark library calls each benchmark more than once: a moment stays reached.
bool playTo(const std::string& step, int frames) {
    Game& g = game();
    const std::string moment = step + "+" + std::to_string(frames);
    if (g.reached == moment) return true;
    g.reached = moment;
    while (g.autoplay->currentStep() != step) {
        if (g.autoplay->currentStep() == "done" || !g.runner->stepFrame()) return false;
    }
    for (int i = 0; i < frames; ++i)
        if (!g.runner->stepFrame()) return false;
    return true;
}

void drawnScreen(benchmark::State& state, const std::string& step, int frames) {
    if (!game().ready) {
        state.SkipWithError("the game did not start headless");
        return;
    }
    if (!playTo(step, frames)) {
        state.SkipWithError("the autoplay did not reach the screen");
        return;
    }
    const DrawnBothWays d = drawBothWays(state, game().view.get());
    const double frameArea = static_cast<double>(kWidth) * kHeight;
    state.counters["covered_untrimmed"] = d.area[0] / frameArea;
    state.counters["covered"] = d.area[1] / frameArea;
    state.counters["covered_ratio"] = d.area[1] / d.area[0];
    state.counters["draw_calls_untrimmed"] = d.drawCalls[0];
    state.counters["draw_calls"] = d.drawCalls[1];
    state.counters["cpu_ms"] = d.cpuMs[1];
    state.counters["cpu_ratio"] = d.cpuMs[1] / d.cpuMs[0];
}

// The moments, in the order the wedding reaches them: the autoplay's step and frames into it
// (a step becomes current as the one before it ends, often before its screen has settled).
struct Moment {
    const char* name;
    const char* step;
    int frames;
};
const Moment kMoments[] = {
    {"Menu", "start", 150},
    {"CouplePicker", "the first bride", 10},
    {"Map", "the makeup house", 10},
    {"MakeupCleanMidStroke", "the cleaner over the bride's face", 100},
    {"MakeupMaskMidStroke", "the mask brush over the face", 200},
    {"MakeupEyeMask", "an eye mask", 10},
    {"MakeupMasksPeeling", "the rinse shower over the masks", 185},
    {"MakeupColoursOpen", "a colour of the blusher", 10},
    {"MakeupBlusherMidStroke", "a stroke of the blusher", 80},
    {"DressRail", "a garment for the bride", 10},
    {"DressAccessories", "an item of category 1 of the bride", 10},
    {"CakeGridClosed", "the category of a frosting", 12},
    {"CakeGridOpen", "an icing", 12},
    {"CakeKept", "next: the cake is kept", 67},
    {"CardGridClosed", "the category of a card extra", 12},
    {"CardGridOpen", "a sticker", 12},
    {"CardKept", "next: the card is kept", 67},
    {"MapWithDialog", "yes, prepare the groom", 12},
    {"GroomingMidStroke", "the scissors over the beard", 100},
    {"Ceremony", "the camera button", 10},
    {"Booth", "the shutter", 12},
    {"BoothWithDialog", "yes, keep the photo", 12},
    {"CeremonyWithDialog", "yes, keep the ceremony", 12},
};

[[maybe_unused]] const bool kRegistered = [] {
    for (const Moment& m : kMoments) {
        benchmark::RegisterBenchmark(m.name, [m](benchmark::State& state) {
            drawnScreen(state, m.step, m.frames);
        })->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(0.5);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
