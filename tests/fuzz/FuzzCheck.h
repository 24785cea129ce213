// What the fuzz targets share: a check that stops the run with a message (a broken
// property is a finding like a crash), and a quiet logger (a line per refused input
// would cost more than the input).
#pragma once

#include <cstdio>
#include <cstdlib>

#include "lace/base/Log.h"

#define FUZZ_CHECK(cond)                                                                        \
    do {                                                                                        \
        if (!(cond)) {                                                                          \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

namespace fuzz {

inline void quiet() {
    static const bool once = (lace::Log::setQuiet(true), true);
    (void)once;
}

}  // namespace fuzz
