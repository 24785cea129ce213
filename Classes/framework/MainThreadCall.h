// Messages from host threads to the main loop: any thread may push, and once a
// frame the main thread takes the whole queue under the lock and handles it
// after letting the lock go (a camera picture becomes a texture there). The
// queue outlives engine resets: its frame update is scheduled again after each.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "framework/Singleton.h"
#include "lace/lace.h"

// The kind of a message; 0: a camera picture has been saved.
using kMessage = int32_t;

class MainThreadCall : public Singleton<MainThreadCall>, public lace::Ref {
public:
    ~MainThreadCall() override;

    // Any thread. `store` (when given) runs under the queue's lock just before the message
    // joins the queue: what it writes is there for whoever handles the message.
    void pushMesssage(kMessage message, const std::function<void()>& store = {});
    // Runs `read` under the same lock (the main thread reading what a push stored).
    void readShared(const std::function<void()>& read);
    // Main thread, once a frame.
    void update(float dt);
    // What a camera picture (kind 0) leads to on the main thread, each owner's handler in the
    // order added: the camera bridge's captureEnd, added once by the camera code for the
    // process. Another listener adds and removes only its own, so it can never take the
    // camera's away (main thread).
    void addCaptureHandler(const void* owner, std::function<void()> handler);
    void removeCaptureHandler(const void* owner);

protected:
    friend class Singleton<MainThreadCall>;
    MainThreadCall();

private:
    // The frame update, in the director's scheduler of the moment.
    void attach();

    std::mutex _lock;
    std::vector<kMessage> _queue;
    std::vector<std::pair<const void*, std::function<void()>>> _captureHandlers;
};
