// The clocks and the random numbers a run depends on. Headless runs use a
// virtual wall clock (start + 1/60 s per frame) and one seeded generator, so
// the same options and script give the same run.
#pragma once

#include <cstdint>

namespace lace {

class Clock {
public:
    // Milliseconds since 1970 as the game reads them (file names of saved pictures).
    static int64_t wallClockMs();
    static void useVirtualClock(int64_t epochMs);  // then advances only through advanceFrame
    static void useSystemClock();
    static void advanceFrame();  // one frame of 1/60 s on the virtual clock
};

class Random {
public:
    static void seed(uint32_t seed);
    static uint32_t nextU32();
    static float next01();         // [0, 1)
    static float minus1To1();      // [-1, 1)
    static int range(int lo, int hi);  // [lo, hi]
};

}  // namespace lace
