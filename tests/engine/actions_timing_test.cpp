// Actions: values at given frames, easing end points, tags, repeat and sequencing.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "scene_fixture.h"
#include "support/TestFiles.h"

namespace scenetest {
namespace {

using ActionsTest = DirectorTest;

// One row of the table: `setup` puts a new node in its start state, `make` builds the action, and
// `read` takes the one value that is compared. The frames in `atFrame` count from runAction, not
// from the row before, and must rise, since the loop only steps forward.
struct TimingCase {
    const char* what;
    std::function<void(Node*)> setup;
    std::function<Action*()> make;
    std::function<float(Node*)> read;
    std::vector<std::pair<int, float>> atFrame;  // frames stepped since runAction, value
};

// A value due at frame f is the action's state after (f - 1)/60 s. MoveTo at frame 31 has run
// 30/60 s, so x is 30 of 60. JumpBy at frame 16 is a quarter through: 40 * 4 * 0.25 * 0.75 = 30.
// JumpTo at the same frame is halfway through its first of two hops, 10 high, plus a quarter of
// the 20 rise: 15. RotateTo goes from 350 up to 370, the same heading as 10, instead of back
// through 340 degrees.
TEST_F(ActionsTest, IntervalActionsReachTheirValuesAtTheRightFrames) {
    // The frame an action starts in shows its start; each later frame adds 1/60 s.
    const TimingCase cases[] = {
        {"MoveTo",
         [](Node* n) { n->setPosition(0, 0); },
         [] { return MoveTo::create(1, Vec2(60, 120)); },
         [](Node* n) { return n->getPositionX(); },
         {{1, 0}, {2, 1}, {31, 30}, {61, 60}, {70, 60}}},
        {"MoveBy",
         [](Node* n) { n->setPosition(10, 0); },
         [] { return MoveBy::create(0.5f, Vec2(-30, 0)); },
         [](Node* n) { return n->getPositionX(); },
         {{1, 10}, {16, -5}, {31, -20}, {40, -20}}},
        {"ScaleTo",
         [](Node* n) { n->setScale(2); },
         [] { return ScaleTo::create(0.5f, 1); },
         [](Node* n) { return n->getScaleY(); },
         {{1, 2}, {16, 1.5f}, {31, 1}}},
        {"ScaleBy",
         [](Node* n) { n->setScale(2); },
         [] { return ScaleBy::create(1, 3); },
         [](Node* n) { return n->getScaleX(); },
         {{31, 4}, {61, 6}}},
        {"RotateBy",
         [](Node*) {},
         [] { return RotateBy::create(1, 90); },
         [](Node* n) { return n->getRotation(); },
         {{31, 45}, {61, 90}}},
        {"RotateTo the short way",
         [](Node* n) { n->setRotation(350); },
         [] { return RotateTo::create(1, 10); },
         [](Node* n) { return n->getRotation(); },
         {{31, 360}, {61, 370}}},
        {"FadeOut",
         [](Node*) {},
         [] { return FadeOut::create(1); },
         [](Node* n) { return static_cast<float>(n->getOpacity()); },
         {{1, 255}, {61, 0}}},
        {"FadeTo",
         [](Node* n) { n->setOpacity(0); },
         [] { return FadeTo::create(1, 200); },
         [](Node* n) { return static_cast<float>(n->getOpacity()); },
         {{31, 100}, {61, 200}}},
        {"JumpBy apex",
         [](Node* n) { n->setPosition(0, 0); },
         [] { return JumpBy::create(1, Vec2(60, 0), 40, 1); },
         [](Node* n) { return n->getPositionY(); },
         {{16, 30}, {31, 40}, {61, 0}}},
        {"JumpTo two hops",
         [](Node* n) { n->setPosition(0, 0); },
         [] { return JumpTo::create(1, Vec2(100, 20), 10, 2); },
         [](Node* n) { return n->getPositionY(); },
         {{16, 15}, {31, 10}, {61, 20}}},
        {"EaseExponentialIn",
         [](Node* n) { n->setScale(0); },
         [] { return EaseExponentialIn::create(ScaleTo::create(1, 1)); },
         [](Node* n) { return n->getScaleX(); },
         {{1, 0}, {31, std::pow(2.0f, -5.0f)}, {61, 1}}},
        {"EaseExponentialOut",
         [](Node* n) { n->setScale(0); },
         [] { return EaseExponentialOut::create(ScaleTo::create(1, 1)); },
         [](Node* n) { return n->getScaleX(); },
         {{1, 0}, {31, 1 - std::pow(2.0f, -5.0f)}, {61, 1}}},
        {"EaseExponentialInOut",
         [](Node* n) { n->setScale(0); },
         [] { return EaseExponentialInOut::create(ScaleTo::create(1, 1)); },
         [](Node* n) { return n->getScaleX(); },
         {{1, 0}, {16, 0.5f * std::pow(2.0f, -5.0f)}, {31, 0.5f}, {61, 1}}},
    };
    // A new node for each row keeps the position, scale or opacity of one case out of the next.
    for (const auto& c : cases) {
        Node* n = addNode();
        c.setup(n);
        n->runAction(c.make());
        int stepped = 0;
        // The table's frames are totals, so only the difference is stepped: for {1, 2, 31} that is
        // 1, 1 and 29 frames.
        for (const auto& [frame, value] : c.atFrame) {
            step(frame - stepped);
            stepped = frame;
            EXPECT_NEAR(c.read(n), value, 1e-3) << c.what << " at frame " << frame;
        }
        // The last frame listed is at or past the action's end, so the action must be gone by
        // then. For the rows that stop at frame 61 this also shows that it is dropped in the very
        // step in which it finishes.
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << c.what << " should be done";
    }
}

// The bare formula misses its ends: 2^(10 * (t - 1)) at t = 0 is 1/1024, not 0, and the ease-out
// at t = 1 gives 1 - 1/1024. The curves therefore have to treat the ends apart, and the test
// compares them with EXPECT_EQ, without a tolerance.
TEST_F(ActionsTest, ExponentialEasesHitTheEndsExactly) {
    // The dialog box: a scale to 1.0 over 0.15 s with ease-out must end at exactly 1.0.
    struct Case {
        const char* what;
        // Returns ActionEase rather than Action, because the test also calls `ease` on the result
        // directly.
        std::function<ActionEase*(ActionInterval*)> wrap;
    };
    const Case cases[] = {
        {"in", [](ActionInterval* a) { return EaseExponentialIn::create(a); }},
        {"out", [](ActionInterval* a) { return EaseExponentialOut::create(a); }},
        {"in-out", [](ActionInterval* a) { return EaseExponentialInOut::create(a); }},
    };
    for (const auto& c : cases) {
        // This one is never run. It only gives access to the curve, and wraps a DelayTime because
        // an ease is not made without an inner action.
        ActionEase* probe = c.wrap(DelayTime::create(1));
        EXPECT_EQ(probe->ease(0), 0.0f) << c.what;
        EXPECT_EQ(probe->ease(1), 1.0f) << c.what;
        Node* n = addNode();
        n->setScale(0);
        n->runAction(c.wrap(ScaleTo::create(0.15f, 1.0f)));
        // Ten steps are the start frame and nine of 1/60 s, which make up the 0.15 s.
        step(10);
        EXPECT_EQ(n->getScale(), 1.0f) << c.what;
        // The way back starts from the 1.0 just reached and must land on exactly 0, so that a box
        // scaled away leaves no remnant.
        n->runAction(c.wrap(ScaleTo::create(0.15f, 0.0f)));
        step(10);
        EXPECT_EQ(n->getScale(), 0.0f) << c.what;
    }
    EaseExponentialIn* in = EaseExponentialIn::create(DelayTime::create(1));
    EaseExponentialOut* out = EaseExponentialOut::create(DelayTime::create(1));
    // Between the ends the plain formulas hold: at t = 0.5 the ease-in gives 2^-5 = 0.03125 and
    // the ease-out 0.96875. The in-out curve is checked at its quarter and its middle in the frame
    // table above.
    for (float t : {0.1f, 0.25f, 0.5f, 0.9f}) {
        EXPECT_FLOAT_EQ(in->ease(t), std::pow(2.0f, 10 * (t - 1)));
        EXPECT_FLOAT_EQ(out->ease(t), 1 - std::pow(2.0f, -10 * t));
    }
}

// Two actions run on one node, one tagged and one not, so that stopping by tag can be seen to end
// the first and leave the second alone.
TEST_F(ActionsTest, ATagFindsAndStopsItsAction) {
    Node* n = addNode();
    Action* move = MoveBy::create(1, Vec2(60, 0));
    move->setTag(98765);
    n->runAction(move);
    Action* other = RotateBy::create(1, 60);
    n->runAction(other);
    EXPECT_EQ(n->getActionByTag(98765), move);
    // A tag that no action on the node carries gives null, not some other action.
    EXPECT_EQ(n->getActionByTag(1), nullptr);
    // The start frame and ten more: 10/60 of the 60 units, so x is 10 when the move is stopped.
    step(11);
    n->stopActionByTag(98765);
    EXPECT_EQ(n->getActionByTag(98765), nullptr);
    // Kept so that the later comparison can be exact: after the stop x must not change at all,
    // whatever rounding it had when stopped.
    const float x = n->getPositionX();
    EXPECT_NEAR(x, 10, 1e-3);
    step(10);
    EXPECT_EQ(n->getPositionX(), x);
    // By now 21 steps have run, 20 of them after the start frame: 20/60 of 60 degrees.
    EXPECT_NEAR(n->getRotation(), 20, 1e-3);  // the untagged one carries on
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

// The count only comes out right if the time left over at the end of a round goes into the next
// one. Were each round to start afresh on a frame of its own, the callbacks would fall behind over
// the long run below.
TEST_F(ActionsTest, RepeatForeverNeverEndsAndCarriesOverTime) {
    Node* n = addNode();
    int calls = 0;
    auto* forever = RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }), nullptr));
    forever->setTag(3);
    n->runAction(forever);
    step(61);  // one second after the start frame: ten rounds of six frames
    EXPECT_EQ(calls, 10);
    // 6000 frames at six to a round are 1000 more calls on top of the first ten.
    step(6000);
    EXPECT_EQ(calls, 1010);
    EXPECT_FALSE(forever->isDone());
    EXPECT_EQ(n->getActionByTag(3), forever);
    // A long frame covers several rounds; each round's callback still runs once.
    step(1, 0.35f);
    // 0.35 s holds three whole rounds of 0.1 s, hence 1013. The 0.05 s that remain are half a
    // round and call nothing.
    EXPECT_EQ(calls, 1013);
    // Stopping by tag is the way to end this action here, as it is never done by itself. The 60
    // further steps show that no call is still pending.
    n->stopActionByTag(3);
    step(60);
    EXPECT_EQ(calls, 1013);
}

// Guards two opposite mistakes: a callback skipped because a frame jumps right over its moment,
// and one run again because two frames touch the same border between parts.
TEST_F(ActionsTest, SequenceCallbacksRunExactlyOnceInOrderWhateverTheFrameLength) {
    struct Case {
        const char* what;
        // The frames of a case must add up to at least the sequence's 0.3 s, or the last callbacks
        // would not be due. The three cases give about 0.67, 10 and 0.56 s.
        std::vector<float> frames;  // dt of each frame after the start frame
    };
    const Case cases[] = {
        {"normal frames", std::vector<float>(40, kFrame)},
        {"one huge frame", {10.0f}},
        {"frames that straddle parts", {0.05f, 0.2f, 0.01f, 0.3f}},
    };
    for (const auto& c : cases) {
        Node* n = addNode();
        std::vector<std::string> log;
        n->runAction(Sequence::create(
            CallFunc::create([&] { log.push_back("a"); }), DelayTime::create(0.1f),
            CallFunc::create([&] { log.push_back("b"); }), MoveBy::create(0.2f, Vec2(10, 0)),
            CallFunc::create([&] { log.push_back("c"); }),
            CallFunc::create([&] { log.push_back("d"); }), nullptr));
        // The start frame runs the leading callback, which has no length, and stops at the delay,
        // so only "a" is logged.
        step(1);
        EXPECT_EQ(log, std::vector<std::string>{"a"}) << c.what;
        // In the straddling case the time reaches 0.05, then 0.25, which runs "b" and enters the
        // move, then 0.26, then 0.56, which ends the move and runs "c" and "d" together.
        for (float dt : c.frames)
            step(1, dt);
        EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"})) << c.what;
        // The move must land on its end even when a single frame covers it whole, as in the case
        // of the 10 s frame.
        EXPECT_FLOAT_EQ(n->getPositionX(), 10) << c.what;
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << c.what;
    }
}

// With a total length of 0 there is no fraction of time to place the parts by, so they have to be
// run by their order alone.
TEST_F(ActionsTest, ZeroLengthSequenceRunsAllPartsInOrderInItsFirstStep) {
    Node* n = addNode();
    std::vector<std::string> log;
    // The middle callback reads the node's position while the sequence is running. It logs
    // "placed" only if Place has already taken effect, which a check after the step could not
    // tell.
    n->runAction(Sequence::create(
        CallFunc::create([&] { log.push_back("1"); }), Place::create(Vec2(5, 6)),
        CallFunc::create([&] { log.push_back(n->getPositionX() == 5 ? "placed" : "not placed"); }),
        Hide::create(), DelayTime::create(0), CallFunc::create([&] { log.push_back("3"); }),
        nullptr));
    step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"1", "placed", "3"}));
    EXPECT_FALSE(n->isVisible());
    // Further steps must add no entry: the sequence ended in its first step.
    step(5);
    EXPECT_EQ(log.size(), 3u);
}

// Repeat and Spawn run on the same node at once. The parts of the Spawn differ in length (0.5 s, 0
// and 0.25 s), so the shorter ones end well before the whole and must not be run again while the
// longest goes on.
TEST_F(ActionsTest, RepeatAndSpawnFinishEachPartOnce) {
    Node* n = addNode();
    int repeats = 0, spawned = 0;
    n->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++repeats; }), nullptr),
        3));
    n->runAction(Spawn::create(MoveBy::create(0.5f, Vec2(50, 0)),
                               CallFunc::create([&] { ++spawned; }),
                               MoveBy::create(0.25f, Vec2(0, 25)), nullptr));
    // The callback in the Spawn has no length, so it is already due in the start frame.
    step(1);
    EXPECT_EQ(spawned, 1);
    // One frame of 5 s goes past the end of both actions: the three rounds of 0.1 s must each be
    // counted, and the callback that has already run must not be called a second time.
    step(1, 5.0f);
    EXPECT_EQ(repeats, 3);
    EXPECT_EQ(spawned, 1);
    // Moves stack: both reach their ends together.
    EXPECT_FLOAT_EQ(n->getPositionX(), 50);
    // The 0.25 s move is over halfway through the Spawn. Its 25 must survive the rest of the
    // longer move, which adds its own distance only.
    EXPECT_FLOAT_EQ(n->getPositionY(), 25);
    step(10);
    EXPECT_EQ(repeats, 3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// The part in the middle ends the very sequence that is running it. The sequence must then stop
// where it is, without calling its last part or touching a node that is no longer there.
TEST_F(ActionsTest, CallbacksMayStopOrRemoveTheirOwnTarget) {
    struct Case {
        const char* what;
        // Takes the node because two of the callbacks act on it; RemoveSelf finds its target by
        // itself.
        std::function<FiniteTimeAction*(Node*)> middle;
    };
    const Case cases[] = {
        {"stopAllActions", [](Node* n) { return CallFunc::create([n] { n->stopAllActions(); }); }},
        {"RemoveSelf with cleanup", [](Node*) { return RemoveSelf::create(); }},
        {"removeFromParent in a callback",
         [](Node* n) { return CallFunc::create([n] { n->removeFromParent(); }); }},
    };
    for (const auto& c : cases) {
        Node* n = addNode();
        bool after = false;
        n->runAction(Sequence::create(DelayTime::create(0.05f), c.middle(n),
                                      CallFunc::create([&] { after = true; }), nullptr));
        // The first step is the start frame, which runs no time whatever its length. The second
        // covers the 0.05 s delay, the middle part and the last callback together, so the stop has
        // to work within one update and not just from the next frame on.
        step(1, 1.0f);
        step(1, 1.0f);
        EXPECT_FALSE(after) << c.what;
    }
    // The manager is asked instead of the node, since two of the cases have taken their node off
    // its parent and it may no longer exist.
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

// Follows one move through being off the scene, on it, off without cleanup, on again and removed
// for good. The x position serves as the clock: one unit for each frame that counted.
TEST_F(ActionsTest, ActionsWaitWhileTheTargetIsOffTheSceneAndStopOnCleanup) {
    Node* offstage = Node::create();
    // The test keeps a reference of its own, because the node has no parent for much of the time
    // and would otherwise be freed. The release at the end gives it back.
    offstage->retain();
    offstage->runAction(MoveBy::create(1, Vec2(60, 0)));
    step(30);
    EXPECT_EQ(offstage->getPositionX(), 0);  // not running: paused
    scene->addChild(offstage);
    // The start frame and ten more give 10. The 30 steps spent off the scene have used up neither
    // time nor the start frame.
    step(11);
    EXPECT_NEAR(offstage->getPositionX(), 10, 1e-3);
    // Removed without cleanup: paused, resumes where it was.
    offstage->removeFromParentAndCleanup(false);
    step(20);
    EXPECT_NEAR(offstage->getPositionX(), 10, 1e-3);
    scene->addChild(offstage);
    // Here ten steps give ten units: an action that resumes has no second start frame, unlike the
    // 11 steps needed above.
    step(10);
    EXPECT_NEAR(offstage->getPositionX(), 20, 1e-3);
    // Removed with cleanup: the whole subtree's actions go.
    Node* child = Node::create();
    offstage->addChild(child);
    // The child's action never ends by itself, so a count of 0 after the removal can only come
    // from the cleanup reaching down to the child.
    child->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    offstage->removeFromParent();
    EXPECT_EQ(offstage->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    offstage->release();
}

// Relative actions know their opposite: there and back must leave position, scale and rotation
// where they began. Absolute ones do not, because the start they would have to return to is not
// part of them.
TEST_F(ActionsTest, ReverseUndoesWhereDefined) {
    Node* n = addNode();
    n->setPosition(10, 10);
    n->setScale(1);
    auto* there = Spawn::create(MoveBy::create(0.5f, Vec2(30, -20)), ScaleBy::create(0.5f, 2),
                                RotateBy::create(0.5f, 45), nullptr);
    ASSERT_NE(there->reverse(), nullptr);
    // Each half takes 0.5 s, so 100 steps go well past the end. ScaleBy 2 is undone by a factor of
    // one half, not by subtracting, and the scale returns to 1.
    n->runAction(Sequence::create(there, there->reverse(), nullptr));
    step(100);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(n->getPositionY(), 10, 1e-4);
    EXPECT_NEAR(n->getScale(), 1, 1e-6);
    EXPECT_NEAR(n->getRotation(), 0, 1e-4);
    // Some reverses are of another type: a fade in turns into a fade out, and an ease-in into an
    // ease-out, so that the motion played backwards keeps its shape.
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseExponentialOut*>(
                  EaseExponentialIn::create(MoveBy::create(1, Vec2(1, 1)))->reverse()),
              nullptr);
    // No reverse for absolute actions; a sequence containing one has none either.
    EXPECT_EQ(MoveTo::create(1, Vec2())->reverse(), nullptr);
    // The MoveBy alone could be reversed, but a sequence that undid only some of its parts would
    // end in the wrong place, so the whole gives null.
    EXPECT_EQ(
        Sequence::create(MoveBy::create(1, Vec2()), ScaleTo::create(1, 2), nullptr)->reverse(),
        nullptr);
}

// A repeat or an ease of nothing is not made: the caller gets null (and the log says why),
// not an action that holds its node and does nothing, for ever in the case of RepeatForever.
TEST_F(ActionsTest, ADriverOfNoActionIsNotMade) {
    const std::pair<const char*, std::function<Action*()>> cases[] = {
        {"Repeat", [] { return Repeat::create(nullptr, 3); }},
        {"RepeatForever", [] { return RepeatForever::create(nullptr); }},
        {"EaseExponentialIn", [] { return EaseExponentialIn::create(nullptr); }},
        {"EaseExponentialOut", [] { return EaseExponentialOut::create(nullptr); }},
        {"EaseExponentialInOut", [] { return EaseExponentialInOut::create(nullptr); }},
    };
    for (const auto& [what, make] : cases) {
        // A new recorder for each case, so that the message of one factory cannot pass for that of
        // the next.
        testsupport::LogRecorder logs;
        EXPECT_EQ(make(), nullptr) << what;
        EXPECT_TRUE(logs.hasAll({"Assert failed", "the action is required"})) << what << "\n"
                                                                              << logs.joined();
    }
    // Inside a sequence the missing part is left out and the rest runs.
    Node* n = addNode();
    n->setPosition(0, 0);
    // The missing part comes first on purpose: it must be told apart from the null that closes the
    // list, or the sequence would be taken as empty and the move lost.
    n->runAction(
        Sequence::create(RepeatForever::create(nullptr), MoveBy::create(0, Vec2(5, 0)), nullptr));
    step(2);
    EXPECT_EQ(n->getPositionX(), 5);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace scenetest

namespace scenetest {
namespace {

// An ease that overshoots, as a springy curve a later action might add.
class Overshoot : public ActionEase {
public:
    // Follows the factories of the engine: null if the inner action is refused, otherwise an
    // autoreleased object that runAction can take hold of without the caller releasing it.
    static Overshoot* create(ActionInterval* a) {
        auto* e = new Overshoot();
        if (!e->initWithAction(a)) {
            delete e;
            return nullptr;
        }
        e->autorelease();
        return e;
    }
    // The inner action is cloned too, so that the copy does not share the running state of the
    // original.
    Overshoot* clone() const override { return create(_inner->clone()); }
    // Three times the plain progress, so it passes 1 after a third of the time and nears 3 before
    // the end. At t = 1 it jumps back to exactly 1, which lets the action land on its end value.
    float ease(float t) const override { return t >= 1 ? 1 : t * 3; }
};

// An eased progress above 1 carries a value past its end. Opacity has a highest value of 255 and
// must stop there, while a scale has no such limit and may go beyond.
TEST_F(ActionsTest, AnOvershootingFadeClampsInsteadOfWrapping) {
    Node* n = addNode();
    n->setOpacity(0);
    n->runAction(Overshoot::create(FadeTo::create(1, 200)));
    step(31);  // t = 0.5, eased 1.5: 300 would wrap to 44
    EXPECT_EQ(n->getOpacity(), 255);
    // Frame 61, t = 1: the curve is back at 1 and the opacity comes down from the limit to its
    // real end, so the clamping has left no trace.
    step(30);
    EXPECT_EQ(n->getOpacity(), 200);
    // The same curve on a scale passes beyond its end on the way and lands on it.
    n->setScale(0);
    // At frame 31 the progress is 0.5 * 3 = 1.5, and so is the scale.
    n->runAction(Overshoot::create(ScaleTo::create(1, 1)));
    step(31);
    EXPECT_FLOAT_EQ(n->getScale(), 1.5f);
    step(30);
    EXPECT_EQ(n->getScale(), 1.0f);
}

}  // namespace
}  // namespace scenetest
