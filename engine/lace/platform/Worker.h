// One background thread for work the main thread must not wait for (a picture encoded and
// written while the game keeps drawing).
//
// How it works: jobs run there one at a time, in the order posted. What a job logs or traces
// is held (HeldOutput) and said on the main thread just before its `done`, and the dones run
// on the main thread in the order posted: at the start of the first frame after the work is
// through (the director calls runFinished), or in finish(). A job and what it captured are
// let go on the main thread, after its done.
//
// Paced (scripted and headless runs, tests; always in a build without threads): post waits
// for the work and runs the done (and any earlier ones) before it returns, so a run does the
// same in the same frame every time. A caller copes with both: it does nothing after post that
// the done must find undone.
#pragma once

#include <functional>

namespace lace {

class Worker {
public:
    using Job = std::function<void()>;

    // Main thread. `work` runs on the worker's thread; it must touch nothing the main thread
    // uses meanwhile (hand it copies, or what only it reads until the done).
    static void post(Job work, Job done = {});
    // Main thread: the dones of the jobs through so far, in order.
    static void runFinished();
    // Main thread: waits for every job posted (and any a done posts), running their dones.
    // Before the engine lets go of the game, and wherever a file a job writes is read.
    static void finish();
    // No job posted whose done has not run.
    static bool isIdle();

    static void setPaced(bool paced);
    static bool isPaced();

private:
    Worker() = delete;
};

}  // namespace lace
