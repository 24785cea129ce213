// Messages from other threads reach the main loop once a frame, in arrival order; each
// listener of camera pictures comes and goes without taking another's handler with it.
#include <string>
#include <thread>

#include "framework/MainThreadCall.h"
#include "widget_fixtures.h"

namespace {

// A handler of the queue for as long as the test holds it, however the test ends: the queue
// lives for the process and must not keep a handler of a test that is over.
class Listening {
public:
    explicit Listening(std::function<void()> handler) {
        MainThreadCall::getInstance().addCaptureHandler(this, std::move(handler));
    }
    ~Listening() { MainThreadCall::getInstance().removeCaptureHandler(this); }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;
};

}  // namespace

TEST(MainThreadCall, MessagesFromOtherThreadsAreHandledInTheNextFrameInOrder) {
    lace::test::Harness h;
    ASSERT_TRUE(h.isReady());
    h.runScene(lace::Scene::create());
    // Built on the main thread first, as the camera code does before opening the camera.
    MainThreadCall& queue = MainThreadCall::getInstance();
    std::vector<uint64_t> handled;
    Listening listening(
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
}

// The queue lives for the process, the engine's scheduler only until a reset: a message
// pushed after one is still handled in the next frame.
TEST(MainThreadCall, MessagesAfterAnEngineResetAreStillHandled) {
    MainThreadCall& queue = MainThreadCall::getInstance();
    int handled = 0;
    Listening listening([&] { ++handled; });
    lace::Director::getInstance()->reset();
    lace::test::Harness h;  // and a second reset
    ASSERT_TRUE(h.isReady());
    h.runScene(lace::Scene::create());
    std::thread host([&] { queue.pushMesssage(0); });
    host.join();
    h.step();
    EXPECT_EQ(handled, 1);
}

// Every listener hears each picture, in the order they came; one that goes takes only its
// own handler: the camera's, there for the whole process, stays (a listener replacing and
// then clearing the one handler left every later booth without its photo).
TEST(MainThreadCall, AListenerThatGoesTakesOnlyItsOwnHandler) {
    lace::test::Harness h;
    ASSERT_TRUE(h.isReady());
    h.runScene(lace::Scene::create());
    MainThreadCall& queue = MainThreadCall::getInstance();
    std::string heard;
    Listening first([&] { heard += "1"; });
    {
        Listening second([&] { heard += "2"; });
        queue.pushMesssage(0);
        h.step();
        EXPECT_EQ(heard, "12");
    }
    queue.pushMesssage(0);
    h.step();
    EXPECT_EQ(heard, "121");
    {
        Listening again([&] { heard += "3"; });
        // Added again, an owner's handler replaces its own (heard once) as the newest.
        queue.addCaptureHandler(&first, [&] { heard += "4"; });
        queue.pushMesssage(0);
        h.step();
        EXPECT_EQ(heard, "12134");
    }
}
