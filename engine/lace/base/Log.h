// The logger. Every line goes to stderr, to the trace (kind "log") and to any
// observers (tests use one to check that a broken input was reported).
#pragma once

#include <functional>
#include <string>

namespace lace {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

class Log {
public:
    using Observer = std::function<void(const std::string& line)>;
    static int addObserver(Observer observer);
    static void removeObserver(int id);
    static void setQuiet(bool quiet);  // stop echoing to stderr (the trace still gets every line)
    static void write(const std::string& line);
};

// Reports "Assert failed: <message>" and where, then lets the program go on, in every build.
void reportAssert(const char* message, const char* file, const char* function, int line);

}  // namespace lace

#define LACE_ASSERT(cond, msg)                                              \
    do {                                                                    \
        if (!(cond)) ::lace::reportAssert((msg), __FILE__, __func__, __LINE__); \
    } while (0)
