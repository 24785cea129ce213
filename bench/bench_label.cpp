// A dialog message as the game shows it: 36 px in a 540 x 220 box, centred both
// ways. Laid out (FreeType, glyphs cached after the first run), and laid out
// and drawn (texture upload and one quad).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchView.h"
#include "lace/lace.h"

using namespace lace;

namespace {

const char* kMessage = "Are you sure you want to start a new wedding? All your work will be lost.";

// Returns the first of the two paths that exists, so DejaVu Sans wins when both are installed. An
// empty string means neither was found, and both benchmarks check for that before they start
// timing.
std::string font() {
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf"})
        if (std::filesystem::exists(p)) return p;
    return "";
}

void BM_DialogMessageLayout(benchmark::State& state) {
    if (font().empty()) {
        state.SkipWithError("no font");
        return;
    }
    // Declared outside the loop because the line count is read from it after the last pass.
    TextBitmap b;
    for (auto _ : state) {
        if (!TextRasterizer::render(font(), 36, kMessage, Size(540, 220), TextHAlignment::CENTER,
                                    TextVAlignment::CENTER, &b)) {
            // SkipWithError only marks the run as failed and does not leave the loop, so the
            // return must follow it.
            state.SkipWithError("the message cannot be laid out");
            return;
        }
        benchmark::DoNotOptimize(b.rgba.data());
    }
    state.counters["lines"] = double(b.lines.size());
}

void BM_DialogMessageLayoutAndDraw(benchmark::State& state) {
    if (font().empty() || !benchView()) {
        state.SkipWithError("no font or no GL view");
        return;
    }
    Renderer* renderer = Renderer::getInstance();
    for (auto _ : state) {
        // A new label every pass, so its creation is timed together with the drawing.
        Label* label = Label::createWithTTF(kMessage, font(), 36, Size(540, 220),
                                            TextHAlignment::CENTER, TextVAlignment::CENTER);
        label->setPosition(384, 562);
        renderer->clear();
        label->visit(renderer, Mat4(), 0);
        renderer->render();
        benchView()->present();
        // Emptied inside the loop so that objects autoreleased in one pass do not pile up over the
        // iterations.
        AutoreleasePool::getInstance().clear();
    }
}

BENCHMARK(BM_DialogMessageLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DialogMessageLayoutAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
