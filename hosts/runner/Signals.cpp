#include "runner/Signals.h"

#include <signal.h>

#include <atomic>

namespace orvanta {

namespace {

std::atomic<int> g_stop{0};
static_assert(std::atomic<int>::is_always_lock_free);

void onStopSignal(int sig) {
    g_stop.store(sig);
}

}  // namespace

void installStopSignals() {
    struct sigaction sa = {};
    sa.sa_handler = onStopSignal;
    sa.sa_flags = SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    // A file-size limit fails the write (EFBIG) as a full disk does, instead of killing.
    ::signal(SIGXFSZ, SIG_IGN);
}

int stopSignal() {
    return g_stop.load();
}

const char* stopSignalName(int sig) {
    switch (sig) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        default:
            return "a signal";
    }
}

}  // namespace orvanta
