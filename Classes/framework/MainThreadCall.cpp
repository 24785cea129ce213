/*
 * Carries messages from the pushing threads to the main loop. A push appends under the lock, and
 * the frame update swaps the queue out and runs the capture handlers once for each message of kind
 * 0, dropping other kinds.
 */
#include "framework/MainThreadCall.h"

MainThreadCall::MainThreadCall() {
    // The one queue lives to the end of the process, whenever the camera first made it.
    lace::Ref::livesToProcessExit(this);
    auto* director = lace::Director::getInstance();
    director->addResetHandler(this, [this] { attach(); });
    attach();
}

MainThreadCall::~MainThreadCall() {
    auto* director = lace::Director::getInstance();
    director->removeResetHandler(this);
    if (lace::Scheduler* scheduler = director->getScheduler()) scheduler->unscheduleUpdate(this);
}

void MainThreadCall::attach() {
    lace::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false);
}

void MainThreadCall::pushMesssage(kMessage message, const std::function<void()>& store) {
    std::lock_guard<std::mutex> guard(_lock);
    // The lock is held here and is not recursive, so the callback must not push or read through
    // this object.
    if (store) store();
    _queue.push_back(message);
}

void MainThreadCall::readShared(const std::function<void()>& read) {
    std::lock_guard<std::mutex> guard(_lock);
    if (read) read();
}

void MainThreadCall::addCaptureHandler(const void* owner, std::function<void()> handler) {
    // One handler per owner: adding again replaces the old one and moves it to the end.
    removeCaptureHandler(owner);
    if (handler) _captureHandlers.emplace_back(owner, std::move(handler));
}

void MainThreadCall::removeCaptureHandler(const void* owner) {
    std::erase_if(_captureHandlers, [owner](const auto& h) { return h.first == owner; });
}

void MainThreadCall::update(float /*dt*/) {
    std::vector<kMessage> messages;
    {
        std::lock_guard<std::mutex> guard(_lock);
        messages.swap(_queue);
    }
    for (kMessage message : messages) {
        if (message != 0) continue;
        // A copy: a handler may add or remove handlers.
        const auto handlers = _captureHandlers;
        // A handler removed during this loop still runs for this message; the next message sees
        // the changed list.
        for (const auto& [owner, handler] : handlers)
            handler();
    }
}
