// The director: frame order, scene swaps at once, drawing only when asked,
// end and reset; the notification centre.
#include <string>
#include <vector>

#include "lace/platform/Image.h"
#include "lace/view/GLViewHeadless.h"
#include "scene_fixture.h"

namespace scenetest {
namespace {

std::vector<std::string>* g_log = nullptr;

// Writes into the log when it is drawn, entered, left or destroyed.
class Probe : public Node {
public:
    static Probe* create(const std::string& name) {
        auto* p = new Probe();
        p->_label = name;
        p->autorelease();
        return p;
    }
    ~Probe() override {
        if (g_log) g_log->push_back(_label + ":deleted");
    }
    void draw(Renderer*, const Mat4&, uint32_t) override { g_log->push_back(_label + ":draw"); }
    void onEnter() override {
        Node::onEnter();
        g_log->push_back(_label + ":enter");
    }
    void onExit() override {
        g_log->push_back(_label + ":exit");
        Node::onExit();
    }

private:
    std::string _label;
};

class FrameTest : public DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        g_log = &log;
    }
    void TearDown() override {
        DirectorTest::TearDown();
        g_log = nullptr;
    }
    std::vector<std::string> log;
};

TEST_F(FrameTest, AFrameRunsInputThenActionsUpdatesTimersThenDrawsThenDrainsThePool) {
    GLViewHeadless* view = GLViewHeadless::create(32, 32);
    ASSERT_NE(view, nullptr);
    view->setDesignResolutionSize(32, 32, ResolutionPolicy::NO_BORDER);
    director()->setOpenGLView(view);
    Probe* probe = Probe::create("scene");
    scene->addChild(probe);
    probe->runAction(CallFunc::create([&] { log.push_back("action"); }));
    probe->schedule([&](float) { log.push_back("timer"); }, "t");
    director()->getScheduler()->scheduleUpdate(probe, 0, false,
                                               [&](float) { log.push_back("update"); });
    step(1);  // the timer's clock starts; the instant action runs
    log.clear();
    probe->runAction(CallFunc::create([&] { log.push_back("action"); }));
    // Input phase: the host delivers the frame's input, then steps it.
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("input");
        Probe::create("temp");  // autoreleased: must die when the frame ends
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, probe);
    dispatcher()->dispatchTouch(EventTouch::EventCode::BEGAN, 0, Vec2());
    director()->stepFrame(kFrame, true);
    EXPECT_EQ(log, (std::vector<std::string>{"input", "action", "update", "timer", "scene:draw",
                                             "temp:deleted"}));
    // Without a draw request nothing is drawn.
    log.clear();
    director()->stepFrame(kFrame, false);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "timer"}));
    EXPECT_EQ(director()->getWinSize(), Size(32, 32));
    director()->getScheduler()->unscheduleUpdate(probe);
    view->end();
}

// A frame starts from opaque black, or from the clear colour a host sets (transparent where
// the page shows the camera behind the game); a reset brings opaque black back.
TEST_F(FrameTest, AFrameStartsFromTheClearColourAndResetMakesItBlackAgain) {
    GLViewHeadless* view = GLViewHeadless::create(8, 8);
    ASSERT_NE(view, nullptr);
    view->setDesignResolutionSize(8, 8, ResolutionPolicy::NO_BORDER);
    director()->setOpenGLView(view);
    auto pixel = [&] {
        auto* image = new Image();
        EXPECT_TRUE(view->readFramePixels(image));
        Color4B c(image->getData()[0], image->getData()[1], image->getData()[2],
                  image->getData()[3]);
        image->release();
        return c;
    };
    struct Case {
        bool set;
        Color4F clear;
        Color4B expected;
    };
    for (const Case& c : {Case{false, {}, Color4B(0, 0, 0, 255)},
                          Case{true, Color4F(0, 0, 0, 0), Color4B(0, 0, 0, 0)},
                          Case{true, Color4F(1, 0, 1, 1), Color4B(255, 0, 255, 255)}}) {
        if (c.set) director()->setClearColor(c.clear);
        director()->stepFrame(kFrame, true);
        EXPECT_EQ(pixel(), c.expected);
    }
    view->retain();
    director()->reset();
    EXPECT_EQ(director()->getClearColor().a, 1.0f);
    EXPECT_EQ(director()->getClearColor().r, 0.0f);
    EXPECT_EQ(director()->getClearColor().b, 0.0f);
    view->end();
    view->release();
}

TEST_F(FrameTest, ReplaceSceneSwapsAtOnceAndFreesTheOldSceneAtTheFrameEnd) {
    Scene* first = Scene::create();
    first->addChild(Probe::create("first"));
    director()->replaceScene(first);
    step(1);
    log.clear();
    Scene* second = Scene::create();
    second->addChild(Probe::create("second"));
    // Swapped from inside a callback of the old scene (a button in it).
    first->runAction(CallFunc::create([&] {
        director()->replaceScene(second);
        EXPECT_EQ(director()->getRunningScene(), second);
        log.push_back("swapped");
    }));
    step(1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"first:exit", "second:enter", "swapped", "first:deleted"}));
    EXPECT_EQ(director()->getRunningScene(), second);
    EXPECT_TRUE(second->isRunning());
    // Replacing with the running scene changes nothing.
    log.clear();
    director()->replaceScene(second);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(second->getContentSize(), Size(768, 1024));
}

TEST_F(FrameTest, OldSceneActionsAndSchedulesStopWithTheSwap) {
    int ticks = 0;
    Node* n = addNode();
    n->schedule([&](float) { ++ticks; }, "t");
    n->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    step(3);
    director()->replaceScene(Scene::create());
    const int at = ticks;
    step(5);
    EXPECT_EQ(ticks, at);
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(FrameTest, PauseAndStoppedAnimationStopTimeEndExitsAndResetStartsClean) {
    int ticks = 0;
    Node* n = addNode();
    n->schedule([&](float) { ++ticks; }, "t");
    step(3);
    EXPECT_EQ(ticks, 2);
    director()->pause();
    step(3);
    EXPECT_EQ(ticks, 2);
    director()->resume();
    step(1);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(director()->getTotalFrames(), 7u);
    // In the background the loop stops: nothing runs and no frame is counted.
    director()->stopAnimation();
    step(5);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(director()->getTotalFrames(), 7u);
    director()->startAnimation();
    step(1);
    EXPECT_EQ(ticks, 4);

    scene->addChild(Probe::create("p"));
    log.clear();
    director()->end();
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(log, std::vector<std::string>{"p:exit"});
    EXPECT_EQ(director()->getRunningScene(), nullptr);

    dispatcher()->addCustomEventListener("x", [](EventCustom*) {});
    NotificationCenter::getInstance()->addObserver(
        this, [](Ref*) {}, "n");
    director()->reset();
    EXPECT_FALSE(director()->isEnded());
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    EXPECT_EQ(director()->getEventDispatcher()->getListenerCount(), 0u);
    EXPECT_EQ(NotificationCenter::getInstance()->getObserverCount(), 0u);
    EXPECT_EQ(director()->getOpenGLView(), nullptr);
}

TEST(NotificationCenterTest, ObserversByNameWithObjectAndRemovalByTarget) {
    Director::getInstance()->reset();
    NotificationCenter* nc = NotificationCenter::getInstance();
    std::vector<std::string> got;
    int a = 0, b = 0;
    Node* payload = Node::create();
    nc->addObserver(
        &a, [&](Ref* o) { got.push_back(o == payload ? "a:obj" : "a:?"); },
        "event_come_to_background");
    nc->addObserver(
        &b, [&](Ref*) { got.push_back("b:bg"); }, "event_come_to_background");
    nc->addObserver(
        &b, [&](Ref* o) { got.push_back(o ? "b:fg?" : "b:fg"); }, "event_come_to_foreground");
    nc->postNotification("event_come_to_background", payload);
    nc->postNotification("event_come_to_foreground", nullptr);
    EXPECT_EQ(got, (std::vector<std::string>{"a:obj", "b:bg", "b:fg"}));
    got.clear();
    EXPECT_EQ(nc->removeAllObservers(&b), 2);
    nc->postNotification("event_come_to_background", payload);
    EXPECT_EQ(got, std::vector<std::string>{"a:obj"});

    // An observer that removes another and adds one during a post.
    got.clear();
    int c = 0;
    nc->removeObserver(&a, "event_come_to_background");
    nc->addObserver(
        &a,
        [&](Ref*) {
            got.push_back("a");
            nc->removeObserver(&b, "x");
            nc->addObserver(
                &c, [&](Ref*) { got.push_back("c"); }, "x");
        },
        "x");
    nc->addObserver(
        &b, [&](Ref*) { got.push_back("b"); }, "x");
    nc->postNotification("x");
    EXPECT_EQ(got, std::vector<std::string>{"a"});
    nc->postNotification("x");
    EXPECT_EQ(got, (std::vector<std::string>{"a", "a", "c"}));
    nc->removeEverything();
    Director::getInstance()->reset();
}

// Something that lives across resets takes its place in the new scheduler and dispatcher
// through a reset handler: it runs once the new ones exist, in the order added; one removed
// before or during a reset does not run, and a second one for an owner replaces the first.
TEST(DirectorResetTest, HandlersRegisterAgainWithTheNewSchedulerAndDispatcher) {
    Director* d = Director::getInstance();
    d->reset();
    std::vector<std::string> log;
    int queue = 0, keys = 0, gone = 0, replaced = 0;
    int frames = 0;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { ++keys; };
    listener->retain();
    auto attachQueue = [&] {
        log.push_back("queue");
        d->getScheduler()->scheduleUpdate(&queue, 0, false, [&](float) { ++frames; });
    };
    auto attachKeys = [&] {
        log.push_back("keys");
        d->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    };
    attachQueue();
    attachKeys();
    d->addResetHandler(&queue, attachQueue);
    d->addResetHandler(&keys, attachKeys);
    d->addResetHandler(&replaced, [&] { log.push_back("first"); });
    d->addResetHandler(&gone, [&] { log.push_back("gone"); });
    d->addResetHandler(&replaced, [&] {  // keeps the first one's place
        log.push_back("second");
        d->removeResetHandler(&gone);  // later in this very reset
    });
    log.clear();

    d->reset();
    EXPECT_EQ(log, (std::vector<std::string>{"queue", "keys", "second"}));
    d->stepFrame(1.0f / 60, false);
    EXPECT_EQ(frames, 1);
    d->getEventDispatcher()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, false);
    EXPECT_EQ(keys, 1);

    d->removeResetHandler(&queue);
    d->removeResetHandler(&keys);
    d->removeResetHandler(&replaced);
    log.clear();
    d->reset();
    EXPECT_TRUE(log.empty());
    d->stepFrame(1.0f / 60, false);
    EXPECT_EQ(frames, 1);
    listener->release();
}

}  // namespace
}  // namespace scenetest
