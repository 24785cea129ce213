// What work on another thread says (log lines, trace rows), held and said later on the main
// thread in the order it was said: the trace, the terminal and the log's observers (which
// may touch the main thread's state) then read the same whichever thread did the work and
// whenever it finished. A held row takes the frame number it is said in.
#pragma once

#include <string>
#include <vector>

#include "lace/base/Log.h"

namespace lace {

class HeldOutput {
public:
    // While it lives, what its thread logs or traces goes into `held`.
    class Scope {
    public:
        explicit Scope(HeldOutput* held);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        HeldOutput* _previous;
    };

    // Says everything held, in order, on the calling thread, and forgets it.
    void release();
    bool empty() const { return _entries.empty(); }

    // For Log and Trace: the calling thread's holder, or null.
    static HeldOutput* current();
    void holdLine(LogLevel level, const std::string& line);
    void holdRow(const std::string& row);  // a row without its frame and closing brace

private:
    struct Entry {
        bool row;
        LogLevel level;
        std::string text;
    };
    std::vector<Entry> _entries;
};

}  // namespace lace
