// What SDL and the libraries under it (the sound system's, the GL driver's) say on their
// own goes to the log at debug level instead of the terminal: SDL's own messages through
// its log callback, and whatever is printed straight to stderr while a device is opened
// through a StderrCapture around the call.
#pragma once

#include <string>

namespace lace {

// SDL's log messages become debug lines "SDL: ...". Idempotent.
void routeSDLLog();

// Catches what is written to stderr (fd 2) from construction to destruction, then logs
// each line at debug level after prefix. The engine's own lines for the terminal wait
// meanwhile and are written after, in order. For short calls on the main thread: another
// thread's stderr during that time is caught too.
class StderrCapture {
public:
    explicit StderrCapture(std::string prefix);
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

private:
    std::string _prefix;
    int _saved = -1;
    int _file = -1;
};

}  // namespace lace
