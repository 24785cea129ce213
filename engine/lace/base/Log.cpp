/*
 * Takes each log line from its caller to stderr, the trace and the observers, in that order. The
 * printf-style functions format their text and end in Log::write, which does the spreading; on a
 * thread that has a HeldOutput the line is only stored there and comes through write again on
 * release. One mutex guards the observers, the terminal level and the lines waiting for stderr,
 * and it is free again before the trace row is built or an observer runs.
 */
#include "lace/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

#include "lace/base/HeldOutput.h"
#include "lace/base/Trace.h"

namespace lace {

namespace {
std::mutex g_mutex;
// Callers hold g_mutex. Ids only grow and the map is sorted by id, so observers run in the order
// they were added.
std::map<int, Log::Observer>& observers() {
    static std::map<int, Log::Observer> o;
    return o;
}
int g_nextId = 1;
// Lines come from host threads too.
std::atomic<bool> g_quiet{false};
LogLevel g_terminalLevel = LogLevel::DEBUG;
bool g_held = false;
std::vector<std::string> g_waiting;  // for stderr while held

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::DEBUG:
            return "debug";
        case LogLevel::WARNING:
            return "warning";
        case LogLevel::ERROR:
            return "error";
        default:
            return "info";
    }
}

// Text past 4095 bytes is cut, as the buffer also holds the closing null.
void writeFormatted(LogLevel level, const char* format, va_list args) {
    char buffer[4096];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    Log::write(level, buffer);
}
}  // namespace

int Log::addObserver(Observer observer) {
    std::lock_guard<std::mutex> lock(g_mutex);
    int id = g_nextId++;
    observers()[id] = std::move(observer);
    return id;
}

void Log::removeObserver(int id) {
    std::lock_guard<std::mutex> lock(g_mutex);
    observers().erase(id);
}

void Log::setQuiet(bool quiet) {
    g_quiet = quiet;
}

void Log::setTerminalLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_terminalLevel = level;
}

LogLevel Log::getTerminalLevel() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_terminalLevel;
}

void Log::holdTerminal(bool hold) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_held = hold;
    if (hold) return;
    // Written under the lock, so a new line from another thread cannot get ahead of the waiting
    // ones. Quiet and level were already applied when each line was queued.
    for (const auto& line : g_waiting)
        std::fprintf(stderr, "%s\n", terminalSafe(line).c_str());
    g_waiting.clear();
}

void Log::write(const std::string& line) {
    write(LogLevel::INFO, line);
}

void Log::write(LogLevel level, const std::string& line) {
    // Checked before anything else, so quiet, level and observers are those in force at release.
    if (HeldOutput* held = HeldOutput::current()) {
        held->holdLine(level, line);
        return;
    }
    std::map<int, Observer> copy;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // With the level at WARNING, an INFO line skips stderr but still reaches the trace and the
        // observers.
        if (!g_quiet && level >= g_terminalLevel) {
            if (g_held)
                g_waiting.push_back(line);
            else
                std::fprintf(stderr, "%s\n", terminalSafe(line).c_str());
        }
        // Observers run from a copy without the lock: one that logs or removes an observer takes
        // g_mutex itself and would otherwise deadlock.
        copy = observers();
    }
    Trace::Row row("log");
    row.str("text", line);
    if (level != LogLevel::INFO) row.str("level", levelName(level));
    row.emit();
    for (auto& [id, fn] : copy) {
        // An earlier observer may have removed this one; its owner may be gone.
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            if (!observers().count(id)) continue;
        }
        fn(line);
    }
}

std::string terminalSafe(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    auto escape = [&](unsigned char c) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02x", c);
        out += buf;
    };
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t len = utf8SequenceLength(text, i);
        // U+009B is the bytes C2 9B and comes out as \xc2\x9b. A length of 2 guarantees that the
        // second byte exists.
        bool c1 = len == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (len == 0 || c1 || (len == 1 && ((c < 0x20 && c != '\t') || c == 0x7F))) {
            // A stray byte advances by one only, so the byte after it is judged afresh.
            size_t n = c1 ? 2 : 1;
            for (size_t k = 0; k < n; ++k)
                escape(static_cast<unsigned char>(text[i + k]));
            i += n;
            continue;
        }
        out.append(text, i, len);
        i += len;
    }
    return out;
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeFormatted(LogLevel::INFO, format, args);
    va_end(args);
}

void logDebug(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeFormatted(LogLevel::DEBUG, format, args);
    va_end(args);
}

void logWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeFormatted(LogLevel::WARNING, format, args);
    va_end(args);
}

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeFormatted(LogLevel::ERROR, format, args);
    va_end(args);
}

void reportAssert(const char* message, const char* file, const char* function, int line) {
    logError("Assert failed: %s", message);
    logError("Assertion failed in file %s, function %s, line %d", file, function, line);
}

}  // namespace lace
