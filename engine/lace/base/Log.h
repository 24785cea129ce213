// The logger. Every line goes to stderr, to the trace (kind "log") and to any
// observers (tests use one to check that a broken input was reported). Lines carry
// names from files and assets, so what reaches the terminal is made safe first
// (terminalSafe); the trace escapes its JSON itself; observers get the line as made.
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

// The text with every byte a terminal would act on written as \xNN: control characters
// (tab kept), DEL, the C1 controls and bytes that are not valid UTF-8. Newlines too, so
// a name cannot forge a line of its own.
std::string terminalSafe(const std::string& text);

// Reports "Assert failed: <message>" and where, then lets the program go on, in every build.
void reportAssert(const char* message, const char* file, const char* function, int line);

}  // namespace lace

#define LACE_ASSERT(cond, msg)                                                  \
    do {                                                                        \
        if (!(cond)) ::lace::reportAssert((msg), __FILE__, __func__, __LINE__); \
    } while (0)
