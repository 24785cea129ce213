// Scheduler: one-shots in the next frame, intervals, priorities, pausing, and
// changes made from inside callbacks.
#include <string>
#include <vector>

#include "scene_fixture.h"

namespace scenetest {
namespace {

using SchedulerTest = DirectorTest;

// A plain object that schedules itself, as the game's main-thread queue does.
struct Ticker {
    std::vector<std::string>* log;
    std::string name;
    void update(float) { log->push_back(name); }
};

TEST_F(SchedulerTest, OneShotWithDelayZeroRunsInTheNextFrameWhereverItWasScheduled) {
    struct Case {
        const char* where;
        // Before the first frame K: sets things up so that `fire` is scheduled once with
        // delay 0 in the input phase of K, or from inside frame K (or K + 1 for the timer).
        std::function<void(Node*, std::function<void(float)>)> arm;
        uint64_t scheduledIn;  // frames after K in which the one-shot gets scheduled
    };
    const Case cases[] = {
        {"input phase", [](Node* n, auto fire) { n->scheduleOnce(fire, 0, "once"); }, 0},
        {"action callback",
         [](Node* n, auto fire) {
             n->runAction(CallFunc::create([n, fire] { n->scheduleOnce(fire, 0, "once"); }));
         },
         0},
        {"per-frame update",
         [](Node* n, auto fire) {
             director()->getScheduler()->scheduleUpdate(n, 5, false, [n, fire](float) {
                 if (!n->isScheduled("once") && !n->isScheduled("done"))
                     n->scheduleOnce(fire, 0, "once");
                 director()->getScheduler()->unscheduleUpdate(n);
             });
         },
         0},
        {"another timer",
         [](Node* n, auto fire) {
             // Starts its clock in K, first fires in K + 1.
             n->schedule(
                 [n, fire](float) {
                     n->scheduleOnce(fire, 0, "once");
                     n->unschedule("arm");
                 },
                 "arm");
         },
         1},
    };
    for (const auto& c : cases) {
        Node* n = addNode();
        std::vector<uint64_t> firedAt;
        c.arm(n, [&firedAt](float) { firedAt.push_back(director()->getTotalFrames()); });
        const uint64_t armFrame = director()->getTotalFrames();
        step(1);
        step(5);
        ASSERT_EQ(firedAt.size(), 1u) << c.where;
        // While frame K runs, getTotalFrames() is K: the one-shot runs in the frame after.
        EXPECT_EQ(firedAt[0], armFrame + c.scheduledIn + 1) << c.where;
        n->removeFromParent();
    }
}

TEST_F(SchedulerTest, IntervalRepeatAndDelayCountWholeFrames) {
    Node* n = addNode();
    std::vector<uint64_t> at;
    const uint64_t start = director()->getTotalFrames();
    // First call after 0.5 s, then every 0.1 s, 2 repeats: 3 calls in all.
    n->schedule([&](float) { at.push_back(director()->getTotalFrames() - start); }, 0.1f, 2, 0.5f,
                "tick");
    step(200);
    // The first pass only starts the clock (frame index 0); 30 frames to 0.5 s, then 6 each.
    EXPECT_EQ(at, (std::vector<uint64_t>{30, 36, 42}));
    EXPECT_FALSE(n->isScheduled("tick"));

    // A one-shot after 1.0 s (the loading screen's wait) fires exactly 60 frames on.
    std::vector<uint64_t> once;
    const uint64_t s2 = director()->getTotalFrames();
    n->scheduleOnce([&](float) { once.push_back(director()->getTotalFrames() - s2); }, 1.0f,
                    "load");
    step(120);
    EXPECT_EQ(once, std::vector<uint64_t>{60});
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenOrderAndActionsFirst) {
    std::vector<std::string> log;
    Ticker late{&log, "late"}, early{&log, "early"}, mid1{&log, "mid1"}, mid2{&log, "mid2"};
    Scheduler* s = director()->getScheduler();
    s->scheduleUpdate(&late, 10, false);
    s->scheduleUpdate(&mid1, 0, false);
    s->scheduleUpdate(&early, -3, false);
    s->scheduleUpdate(&mid2, 0, false);
    Node* n = addNode();
    n->runAction(RepeatForever::create(Sequence::create(
        CallFunc::create([&] { log.push_back("action"); }), DelayTime::create(kFrame), nullptr)));
    n->schedule([&](float) { log.push_back("timer"); }, "t");
    step(1);  // the timer's clock starts now
    log.clear();
    step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"action", "early", "mid1", "mid2", "late", "timer"}));
    s->unscheduleUpdate(&late);
    s->unscheduleUpdate(&early);
    s->unscheduleUpdate(&mid1);
    s->unscheduleUpdate(&mid2);
}

TEST_F(SchedulerTest, UnschedulingInsideCallbacksTakesEffectAtOnce) {
    Node* a = addNode();
    Node* b = addNode();
    int aCalls = 0, bCalls = 0, selfCalls = 0;
    a->schedule(
        [&](float) {
            ++aCalls;
            b->unscheduleAllCallbacks();
        },
        "a");
    b->schedule([&](float) { ++bCalls; }, "b");
    a->schedule(
        [&](float) {
            ++selfCalls;
            a->unschedule("self");
        },
        "self");
    step(5);
    EXPECT_EQ(aCalls, 4);
    EXPECT_EQ(bCalls, 0);  // removed before its turn in the very first firing pass
    EXPECT_EQ(selfCalls, 1);
}

TEST_F(SchedulerTest, PausedTargetsWaitAndLoseNoTime) {
    Node* n = addNode();
    int calls = 0, updates = 0;
    n->schedule([&](float) { ++calls; }, 0.5f, "half");
    director()->getScheduler()->scheduleUpdate(n, 0, false, [&](float) { ++updates; });
    step(16);
    director()->getScheduler()->pauseTarget(n);
    step(100);
    EXPECT_EQ(calls, 0);
    const int updatesWhilePaused = updates;
    step(10);
    EXPECT_EQ(updates, updatesWhilePaused);
    director()->getScheduler()->resumeTarget(n);
    // 15 frames of clock before the pause, 15 after it make 0.5 s.
    step(14);
    EXPECT_EQ(calls, 0);
    step(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, MemberSelectorsAndCleanup) {
    struct Dialog : Node {
        int ended = 0;
        int ticks = 0;
        void actionEnd(float) { ++ended; }
        void tick(float) { ++ticks; }
    };
    auto* d = new Dialog();
    d->autorelease();
    scene->addChild(d);
    d->scheduleOnce(&Dialog::actionEnd, 0);
    d->schedule(&Dialog::tick);
    EXPECT_TRUE(d->isScheduled(&Dialog::actionEnd));
    step(3);
    EXPECT_EQ(d->ended, 1);
    EXPECT_EQ(d->ticks, 2);
    d->unschedule(&Dialog::tick);
    step(3);
    EXPECT_EQ(d->ticks, 2);
    // Removing with cleanup drops the subtree's schedules.
    Node* child = Node::create();
    d->addChild(child);
    int childCalls = 0;
    child->schedule([&](float) { ++childCalls; }, "c");
    child->scheduleUpdate();
    d->removeFromParent();
    step(5);
    EXPECT_EQ(childCalls, 0);
    EXPECT_FALSE(director()->getScheduler()->isUpdateScheduled(child));
}

TEST_F(SchedulerTest, ADestroyedNodeLeavesNoScheduleBehind) {
    int calls = 0;
    {
        Node* n = Node::create();
        n->retain();
        scene->addChild(n);
        n->schedule([&](float) { ++calls; }, "x");
        n->removeFromParentAndCleanup(false);  // still scheduled, paused
        n->release();                          // gone
    }
    step(5);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace scenetest
