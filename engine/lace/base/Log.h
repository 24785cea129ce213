// The logger. Every line goes to the trace (kind "log"; a "level" field unless it is
// info) and to any observers (tests use one to check that a broken input was reported);
// lines at or above the terminal level also go to stderr. Lines carry names from files
// and assets, so what reaches the terminal is made safe first (terminalSafe); the trace
// escapes its JSON itself; observers get the line as made.
//
// Levels: debug for what other libraries say on their own (kept off the terminal), info
// for the game's and the engine's ordinary lines, warning for something that did not work
// (a missing file, no audio device), error for a broken promise (a failed assertion).
#pragma once

#include <functional>
#include <string>

namespace lace {

enum class LogLevel { DEBUG, INFO, WARNING, ERROR };

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));  // info
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

class Log {
public:
    using Observer = std::function<void(const std::string& line)>;
    static int addObserver(Observer observer);
    static void removeObserver(int id);
    static void setQuiet(bool quiet);  // stop echoing to stderr (the trace still gets every line)
    // Lines below level stay off stderr (default: every line).
    static void setTerminalLevel(LogLevel level);
    static LogLevel getTerminalLevel();
    // While held, lines for stderr wait and are written on release (stderr is being read
    // from another library meanwhile).
    static void holdTerminal(bool hold);
    static void write(const std::string& line);  // info
    static void write(LogLevel level, const std::string& line);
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
