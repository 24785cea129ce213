// SIGTERM and SIGINT end a run cleanly, in the window and headless alike.
//
// How it works: the first of them only records its number; the runner sees it before the
// next frame and stops there, the program tears down as after any run (settings flushed,
// trace closed) and exits with 128 + the number, as a shell reports a signal. The
// handler is installed before anything else can install one (the sound library keeps the
// one it finds), and resets itself, so a second signal ends the process at once.
// SIGXFSZ is ignored: a write past a file-size limit fails like one to a full disk, and
// the run reports it as such.
#pragma once

namespace orvanta {

void installStopSignals();
// The signal that asked the run to stop, or 0.
int stopSignal();
// What the program logs when a signal stopped it: "orvanta: stopped by SIGTERM".
const char* stopSignalName(int sig);

}  // namespace orvanta
