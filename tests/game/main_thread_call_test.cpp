// Messages from other threads reach the main loop once a frame, in arrival order.
#include <thread>

#include "framework/MainThreadCall.h"
#include "widget_fixtures.h"

TEST(MainThreadCall, MessagesFromOtherThreadsAreHandledInTheNextFrameInOrder) {
    lace::test::Harness h;
    ASSERT_TRUE(h.isReady());
    h.runScene(lace::Scene::create());
    // Built on the main thread first, as the camera code does before opening the camera.
    MainThreadCall& queue = MainThreadCall::getInstance();
    std::vector<uint64_t> handled;
    queue.setCaptureHandler(
        [&] { handled.push_back(lace::Director::getInstance()->getTotalFrames()); });
    h.step();

    std::thread host([&] {
        queue.pushMesssage(0);
        queue.pushMesssage(7);  // no other kind is used: dropped
        queue.pushMesssage(0);
    });
    host.join();
    EXPECT_TRUE(handled.empty());  // nothing happens on the host's thread
    h.step();
    ASSERT_EQ(handled.size(), 2u);
    EXPECT_EQ(handled[0], handled[1]);  // both in the one next frame
    h.step(3);
    EXPECT_EQ(handled.size(), 2u);  // the queue was emptied
    queue.setCaptureHandler(nullptr);
}

// The queue lives for the process, the engine's scheduler only until a reset: a message
// pushed after one is still handled in the next frame.
TEST(MainThreadCall, MessagesAfterAnEngineResetAreStillHandled) {
    MainThreadCall& queue = MainThreadCall::getInstance();
    int handled = 0;
    queue.setCaptureHandler([&] { ++handled; });
    lace::Director::getInstance()->reset();
    lace::test::Harness h;  // and a second reset
    ASSERT_TRUE(h.isReady());
    h.runScene(lace::Scene::create());
    std::thread host([&] { queue.pushMesssage(0); });
    host.join();
    h.step();
    EXPECT_EQ(handled, 1);
    queue.setCaptureHandler(nullptr);
}
