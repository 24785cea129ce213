#include "lace/platform/Worker.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "lace/base/HeldOutput.h"

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define LACE_WORKER_THREAD 0
#else
#define LACE_WORKER_THREAD 1
#endif

namespace lace {

namespace {

struct Task {
    Worker::Job work;
    Worker::Job done;
    HeldOutput held;
};

struct State {
    std::mutex mutex;
    std::condition_variable wake;       // the worker: a task came, or the end
    std::condition_variable through;    // the main thread: a task is through
    std::deque<std::unique_ptr<Task>> todo;
    std::deque<std::unique_ptr<Task>> finished;
    size_t running = 0;  // taken by the worker, not yet among the finished
    bool stopping = false;
    bool paced = false;
#if LACE_WORKER_THREAD
    std::thread thread;
#endif

    ~State() {
#if LACE_WORKER_THREAD
        // At exit the worker still does what was posted (a picture being saved is written
        // whole); only the dones, which need the game, are gone with it.
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
#endif
    }

    void loop() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !todo.empty(); });
            if (todo.empty()) return;
            std::unique_ptr<Task> task = std::move(todo.front());
            todo.pop_front();
            ++running;
            lock.unlock();
            {
                HeldOutput::Scope scope(&task->held);
                if (task->work) task->work();
            }
            lock.lock();
            --running;
            finished.push_back(std::move(task));
            through.notify_all();
        }
    }
};

State& state() {
    static State s;
    return s;
}

#if !LACE_WORKER_THREAD
// Runs the task on the calling thread, as the worker would, and queues its done.
void runHere(State& s, std::unique_ptr<Task> task) {
    {
        HeldOutput::Scope scope(&task->held);
        if (task->work) task->work();
    }
    std::lock_guard<std::mutex> lock(s.mutex);
    s.finished.push_back(std::move(task));
}
#endif

}  // namespace

void Worker::post(Job work, Job done) {
    State& s = state();
    auto task = std::make_unique<Task>();
    task->work = std::move(work);
    task->done = std::move(done);
#if LACE_WORKER_THREAD
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.thread.joinable()) s.thread = std::thread([&s] { s.loop(); });
        s.todo.push_back(std::move(task));
    }
    s.wake.notify_one();
    if (s.paced) finish();
#else
    runHere(s, std::move(task));
    runFinished();
#endif
}

void Worker::runFinished() {
    State& s = state();
    // One at a time: a done may post, and a paced post runs dones itself, still in order.
    for (;;) {
        std::unique_ptr<Task> task;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            if (s.finished.empty()) return;
            task = std::move(s.finished.front());
            s.finished.pop_front();
        }
        task->held.release();
        if (task->done) task->done();
    }
}

void Worker::finish() {
    State& s = state();
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(s.mutex);
            s.through.wait(lock, [&s] { return s.todo.empty() && s.running == 0; });
            if (s.finished.empty()) return;
        }
        runFinished();
    }
}

bool Worker::isIdle() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.todo.empty() && s.running == 0 && s.finished.empty();
}

void Worker::setPaced(bool paced) {
    State& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.paced = paced;
    }
    if (paced) finish();
}

bool Worker::isPaced() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.paced;
}

}  // namespace lace
