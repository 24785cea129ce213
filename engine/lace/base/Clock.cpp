/*
 * Time and random numbers both come from state shared by the whole process: one virtual frame
 * counter and one generator. An extra draw anywhere therefore shifts every later random result.
 */
#include "lace/base/Clock.h"

#include <chrono>
#include <random>

namespace lace {

namespace {
bool g_virtual = false;
int64_t g_epochMs = 0;
int64_t g_frames = 0;
std::mt19937& generator() {
    static std::mt19937 g(1);
    return g;
}
}  // namespace

int64_t Clock::wallClockMs() {
    // Computed from the total frame count, so rounding never accumulates: 1 frame gives 16 ms, 2
    // give 33, 60 exactly 1000.
    if (g_virtual) return g_epochMs + g_frames * 1000 / 60;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Clock::useVirtualClock(int64_t epochMs) {
    g_virtual = true;
    g_epochMs = epochMs;
    g_frames = 0;
}

void Clock::useSystemClock() { g_virtual = false; }

void Clock::advanceFrame() { ++g_frames; }

void Random::seed(uint32_t seed) { generator().seed(seed); }

uint32_t Random::nextU32() { return static_cast<uint32_t>(generator()()); }

// Built from raw bits rather than std distributions so every library gives the same numbers.
float Random::next01() { return (nextU32() >> 8) * (1.0f / 16777216.0f); }

float Random::minus1To1() { return next01() * 2.0f - 1.0f; }

int Random::range(int lo, int hi) {
    // An empty or reversed range returns lo without using up a draw.
    if (hi <= lo) return lo;
    uint32_t span = static_cast<uint32_t>(hi - lo) + 1;
    return lo + static_cast<int>(nextU32() % span);
}

}  // namespace lace
