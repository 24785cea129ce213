#include "lace/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>

#include "lace/base/Trace.h"

namespace lace {

namespace {
std::mutex g_mutex;
std::map<int, Log::Observer>& observers() {
    static std::map<int, Log::Observer> o;
    return o;
}
int g_nextId = 1;
// Lines come from host threads too.
std::atomic<bool> g_quiet{false};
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

void Log::write(const std::string& line) {
    std::map<int, Observer> copy;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_quiet) std::fprintf(stderr, "%s\n", line.c_str());
        copy = observers();
    }
    Trace::Row("log").str("text", line).emit();
    for (auto& [id, fn] : copy) {
        // An earlier observer may have removed this one; its owner may be gone.
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            if (!observers().count(id)) continue;
        }
        fn(line);
    }
}

void log(const char* format, ...) {
    char buffer[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    Log::write(buffer);
}

void reportAssert(const char* message, const char* file, const char* function, int line) {
    log("Assert failed: %s", message);
    log("Assertion failed in file %s, function %s, line %d", file, function, line);
}

}  // namespace lace
