// Touch dispatch: priority order, claiming and swallowing, running and enabled
// checks, the global switch, listeners changed from inside callbacks.
#include <map>
#include <string>
#include <vector>

#include "scene_fixture.h"

namespace scenetest {
namespace {

using Code = EventTouch::EventCode;

// Feeds made-up touches into the dispatcher and compares the order of the callbacks with an
// expected list. Listeners from makeListener append to the one shared log, tests send phases
// through dispatchTouch or tap, and take() hands back the lines and empties the log for the next
// step. A touch is known by its id from BEGAN to ENDED or CANCELLED, and only listeners whose
// began callback returned true are followed further. The callbacks hold a plain pointer to the
// fixture, so they may run only while it lives.
class TouchTest : public DirectorTest {
protected:
    // A listener that writes "name:phase" into the log and claims when told to.
    EventListenerTouchOneByOne* makeListener(const std::string& name, bool claims = false,
                                             bool swallows = false) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallows);
        // The name and the claim flag are captured by value because the callback runs long after
        // makeListener has returned. The returned flag is the claim itself: with false this
        // listener logs "began" and none of the later phases.
        l->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log.push_back(name + ":began");
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        return l;
    }
    // Registers by node, so the place in the order follows the drawing order of the scene and can
    // change later. The listener is returned so that a test can disable it, remove it or replace
    // one of its callbacks.
    EventListenerTouchOneByOne* onNode(Node* node, const std::string& name, bool claims = false,
                                       bool swallows = false) {
        auto* l = makeListener(name, claims, swallows);
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // Registers by number: negative priorities are called before the node listeners, positive ones
    // after them, lower numbers first.
    EventListenerTouchOneByOne* fixed(int priority, const std::string& name, bool claims = false,
                                      bool swallows = false) {
        auto* l = makeListener(name, claims, swallows);
        dispatcher()->addEventListenerWithFixedPriority(l, priority);
        return l;
    }
    // One whole touch under one id. A claimer logs three lines for it, a listener that declines
    // logs one.
    void tap(int id = 0) {
        dispatcher()->dispatchTouch(Code::BEGAN, id, Vec2(10, 10));
        dispatcher()->dispatchTouch(Code::MOVED, id, Vec2(12, 10));
        dispatcher()->dispatchTouch(Code::ENDED, id, Vec2(12, 10));
    }
    // Swapping leaves the log empty, so an expectation covers only what happened since the
    // previous take().
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
    std::vector<std::string> log;
};

TEST_F(TouchTest, OrderIsNegativeFixedThenFrontMostNodeThenPositiveFixed) {
    Node* a = addNode(0);
    Node* b = addNode(1);
    Node* behindA = addNode(-1, a);  // drawn before a
    Node* aboveA = addNode(0, a);    // drawn after a, before b
    Node* sameZLater = addNode(1);   // drawn after b
    // Registration is deliberately out of order, 7 before -1 and 2 before -5, so the expected list
    // can only come from sorting by priority.
    fixed(7, "f7");
    fixed(-1, "f-1");
    onNode(a, "a");
    onNode(b, "b");
    onNode(behindA, "behindA");
    onNode(aboveA, "aboveA");
    onNode(sameZLater, "sameZLater");
    // A second listener on the same node: the two are called in the order they were added, whereas
    // nodes are called front to back.
    onNode(sameZLater, "sameZLater2");
    fixed(2, "f2");
    fixed(-5, "f-5");
    // Nobody claims or swallows here, so one BEGAN walks the full list of ten listeners.
    dispatcher()->dispatchTouch(Code::BEGAN, 0, Vec2(1, 1));
    EXPECT_EQ(take(),
              (std::vector<std::string>{"f-5:began", "f-1:began", "sameZLater:began",
                                        "sameZLater2:began", "b:began", "aboveA:began", "a:began",
                                        "behindA:began", "f2:began", "f7:began"}));
    // Re-ordering the scene re-orders the listeners.
    a->setLocalZOrder(5);
    // At z 5 the node a passes b and sameZLater and takes its children along: aboveA, a, behindA
    // keep their order among themselves. The fixed listeners stay where they were. Id 1 is used
    // because touch 0 was never ended.
    dispatcher()->dispatchTouch(Code::BEGAN, 1, Vec2(1, 1));
    EXPECT_EQ(take(),
              (std::vector<std::string>{"f-5:began", "f-1:began", "aboveA:began", "a:began",
                                        "behindA:began", "sameZLater:began", "sameZLater2:began",
                                        "b:began", "f2:began", "f7:began"}));
}

TEST_F(TouchTest, ClaimersGetTheRestOfTheirTouchAndSwallowersHideIt) {
    // One row of the table: how the two node listeners behave and the complete log of one tap. The
    // "fixed" listener never claims, so its line only shows whether BEGAN got past the nodes.
    struct Case {
        const char* what;
        bool frontClaims, frontSwallows, backClaims;
        std::vector<std::string> expected;
    };
    // Claimers get each later phase in the order they were called for BEGAN. With both claiming
    // and none swallowing, that is front:moved, back:moved, front:ended, back:ended, phase by
    // phase and not listener by listener. Swallowing takes effect only together with a claim,
    // which the fourth row shows: front declines, so back still gets the touch and claims it.
    const Case cases[] = {
        {"nobody claims", false, false, false, {"front:began", "back:began", "fixed:began"}},
        {"front claims without swallowing",
         true,
         false,
         false,
         {"front:began", "back:began", "fixed:began", "front:moved", "front:ended"}},
        {"front claims and swallows",
         true,
         true,
         false,
         {"front:began", "front:moved", "front:ended"}},
        {"swallowing without claiming hides nothing",
         false,
         true,
         true,
         {"front:began", "back:began", "fixed:began", "back:moved", "back:ended"}},
        {"both claim, front swallows",
         true,
         true,
         true,
         {"front:began", "front:moved", "front:ended"}},
        {"both claim, none swallows",
         true,
         false,
         true,
         {"front:began", "back:began", "fixed:began", "front:moved", "back:moved", "front:ended",
          "back:ended"}},
    };
    for (const auto& c : cases) {
        // The nodes of earlier rows stay in the scene. Only the removal of their listeners at the
        // end of the round keeps them out of the next row's log.
        Node* back = addNode(0);
        Node* front = addNode(1);
        auto* lf = onNode(front, "front", c.frontClaims, c.frontSwallows);
        auto* lb = onNode(back, "back", c.backClaims, false);
        auto* lx = fixed(3, "fixed");
        tap();
        EXPECT_EQ(take(), c.expected) << c.what;
        for (auto* l : {static_cast<EventListener*>(lf), static_cast<EventListener*>(lb),
                        static_cast<EventListener*>(lx)})
            dispatcher()->removeEventListener(l);
        // The touch is forgotten after ENDED even in the row where nobody claimed it.
        EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
    }
}

TEST_F(TouchTest, NonRunningAndDisabledListenersHearNothing) {
    // Never given a parent, so it never runs. The extra reference keeps it alive until the release
    // at the end of the test.
    Node* offstage = Node::create();
    offstage->retain();
    onNode(offstage, "offstage", true);
    Node* removed = addNode();
    removed->retain();
    onNode(removed, "removed", true);
    // Without cleanup the node keeps its listener registered, merely silent, which is why adding
    // the node back is enough for it to hear touches again. The retain above keeps the node alive
    // while it has no parent.
    removed->removeFromParentAndCleanup(false);
    Node* on = addNode();
    auto* disabled = onNode(on, "disabled", true);
    disabled->setEnabled(false);
    auto* disabledFixed = fixed(-2, "disabledFixed", true);
    disabledFixed->setEnabled(false);
    onNode(on, "on");
    tap();
    // The silent listeners would all have claimed, so a call to one of them would show up as moved
    // and ended lines too. "on" declines, which leaves its single began.
    EXPECT_EQ(take(), std::vector<std::string>{"on:began"});
    // Back on stage and enabled again, they hear the next touch.
    scene->addChild(removed);
    disabled->setEnabled(true);
    dispatcher()->dispatchTouch(Code::BEGAN, 0, Vec2());
    // The node added back last is drawn last and so comes first. The other two share a node and
    // follow their order of registration. disabledFixed is still disabled and offstage still has
    // no parent, so both stay silent.
    EXPECT_EQ(take(), (std::vector<std::string>{"removed:began", "disabled:began", "on:began"}));
    // Ends the claimed touch before the nodes are released; the cancelled lines it causes are
    // thrown away by the take() that follows.
    dispatcher()->dispatchTouch(Code::CANCELLED, 0, Vec2());
    take();
    offstage->release();
    removed->release();
}

TEST_F(TouchTest, TheSwitchDropsEveryEvent) {
    Node* n = addNode();
    onNode(n, "n", true);
    // Counters for the key and custom events, which the switch has to stop just as it stops
    // touches.
    int keys = 0, customs = 0;
    auto* kl = EventListenerKeyboard::create();
    kl->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { ++keys; };
    dispatcher()->addEventListenerWithFixedPriority(kl, 1);
    dispatcher()->addCustomEventListener("onBack", [&](EventCustom*) { ++customs; });
    dispatcher()->setEnabled(false);
    tap();
    dispatcher()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, false);
    dispatcher()->dispatchCustomEvent("onBack");
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(customs, 0);
    dispatcher()->setEnabled(true);
    EXPECT_TRUE(take().empty());  // nothing was claimed while off: nothing to cancel
    dispatcher()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, false);
    dispatcher()->dispatchCustomEvent("onBack");
    // One and not two: the events sent while the switch was off were dropped, not kept for later.
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(customs, 1);
}

TEST_F(TouchTest, ATouchEndedWhileOffReachesItsClaimersAsCancelledWhenBackOn) {
    Node* button = addNode(1);
    Node* below = addNode(0);
    onNode(button, "button", true);
    onNode(below, "below", false);
    auto* scroll = fixed(5, "scroll", true);
    (void)scroll;
    // Three listeners hear the start but only button and scroll claim, so only these two are owed
    // an ending.
    dispatcher()->dispatchTouch(Code::BEGAN, 0, Vec2(5, 5));
    EXPECT_EQ(take(), (std::vector<std::string>{"button:began", "below:began", "scroll:began"}));
    // A transition switches input off; the finger lifts meanwhile.
    dispatcher()->setEnabled(false);
    // This move is lost for good. Of what happens while the switch is off, only the end of a
    // claimed touch is made up for later.
    dispatcher()->dispatchTouch(Code::MOVED, 0, Vec2(6, 5));
    dispatcher()->dispatchTouch(Code::ENDED, 0, Vec2(6, 5));
    // A touch that begins and ends while off was claimed by nobody.
    dispatcher()->dispatchTouch(Code::BEGAN, 1, Vec2(5, 5));
    dispatcher()->dispatchTouch(Code::ENDED, 1, Vec2(5, 5));
    EXPECT_TRUE(take().empty());
    // The owed cancels are delivered inside this call, with no frame or further event needed, so
    // the log can be checked right after it.
    dispatcher()->setEnabled(true);
    // The ending arrives as cancelled although the finger was lifted, so a button does not take it
    // for a completed press. "below" declined and hears nothing, and touch 1 adds no lines.
    EXPECT_EQ(take(), (std::vector<std::string>{"button:cancelled", "scroll:cancelled"}));
    // Exactly once, and a touch still down across the switch carries on normally.
    dispatcher()->setEnabled(false);
    dispatcher()->setEnabled(true);
    EXPECT_TRUE(take().empty());
    // Nothing happens to touch 2 while the switch is off, so its claims survive the off and on,
    // and it ends with a plain "ended".
    dispatcher()->dispatchTouch(Code::BEGAN, 2, Vec2(5, 5));
    dispatcher()->setEnabled(false);
    dispatcher()->setEnabled(true);
    dispatcher()->dispatchTouch(Code::ENDED, 2, Vec2(5, 5));
    EXPECT_EQ(take(), (std::vector<std::string>{"button:began", "below:began", "scroll:began",
                                                "button:ended", "scroll:ended"}));
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
}

// A listener that lets go of a touch hears no more of it, lifted or cancelled, with the switch
// on or off; whoever else took it follows it to its end, and the listener's other touches go on.
TEST_F(TouchTest, ALetGoTouchReachesNoMoreOfItsOldTaker) {
    Node* tool = addNode(1);
    // Claims both touches that follow, so the test can let go of one and see that the other is
    // untouched.
    auto* l = onNode(tool, "tool", true);
    fixed(5, "scroll", true);
    dispatcher()->dispatchTouch(Code::BEGAN, 0, Vec2(5, 5));
    dispatcher()->dispatchTouch(Code::BEGAN, 1, Vec2(7, 5));
    take();
    Touch* first = nullptr;
    // dispatchTouch takes only an id, so a callback is the way to get hold of the Touch that letGo
    // needs. The id goes into the line to tell the two touches apart.
    l->onTouchMoved = [&](Touch* t, Event*) {
        log.push_back("tool:moved " + std::to_string(t->getID()));
        if (t->getID() == 0) first = t;
    };
    dispatcher()->dispatchTouch(Code::MOVED, 0, Vec2(6, 5));
    ASSERT_NE(first, nullptr);
    l->letGo(first);
    EXPECT_FALSE(l->hasClaimed(first));
    dispatcher()->dispatchTouch(Code::MOVED, 0, Vec2(8, 5));
    dispatcher()->dispatchTouch(Code::MOVED, 1, Vec2(8, 5));
    dispatcher()->dispatchTouch(Code::ENDED, 0, Vec2(8, 5));
    // The first pair is the move before letGo. After it touch 0 gives scroll:moved and
    // scroll:ended alone, while the move of touch 1 between them still reaches tool as well.
    EXPECT_EQ(take(), (std::vector<std::string>{"tool:moved 0", "scroll:moved", "scroll:moved",
                                                "tool:moved 1", "scroll:moved", "scroll:ended"}));
    // Let go while the switch is off: the lift meanwhile comes back to the others only.
    dispatcher()->dispatchTouch(Code::BEGAN, 0, Vec2(5, 5));
    take();
    dispatcher()->setEnabled(false);
    dispatcher()->dispatchTouch(Code::MOVED, 1, Vec2(9, 5));
    dispatcher()->dispatchTouch(Code::ENDED, 1, Vec2(9, 5));
    dispatcher()->setEnabled(true);
    // Touch 1 was lifted while the switch was off and tool never let go of it, so tool gets its
    // cancel along with scroll.
    EXPECT_EQ(take(), (std::vector<std::string>{"tool:cancelled", "scroll:cancelled"}));
    Touch* second = nullptr;
    // This callback writes no line, so the next move appears in the log as scroll:moved alone. A
    // new pointer is needed because touch 0 was ended and begun again since the first one was
    // taken.
    l->onTouchMoved = [&](Touch* t, Event*) { second = t; };
    dispatcher()->dispatchTouch(Code::MOVED, 0, Vec2(6, 5));
    ASSERT_NE(second, nullptr);
    dispatcher()->setEnabled(false);
    l->letGo(second);
    dispatcher()->dispatchTouch(Code::ENDED, 0, Vec2(6, 5));
    dispatcher()->setEnabled(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"scroll:moved", "scroll:cancelled"}));
    // A touch that was let go leaves no claim behind, even when it was lifted while the switch was
    // off.
    EXPECT_EQ(dispatcher()->getClaimedTouchCount(), 0u);
}

// A touch says what made it, from its down to its end, whatever the later calls say; a down
// that names nothing is a finger's.
TEST_F(TouchTest, ATouchKeepsTheSourceItBeganWith) {
    auto* l = fixed(5, "any", true);
    std::vector<std::string> seen;
    // The enum value is used as an index into names, so the three words must stand in the order of
    // the TouchSource values.
    auto note = [&seen](const char* phase, Touch* t) {
        const char* names[] = {"finger", "mouse", "pen"};
        seen.push_back(std::string(phase) + " " + std::to_string(t->getID()) + " " +
                       names[static_cast<int>(t->getSource())]);
    };
    l->onTouchBegan = [&](Touch* t, Event*) {
        note("began", t);
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) { note("moved", t); };
    l->onTouchEnded = [&](Touch* t, Event*) { note("ended", t); };
    dispatcher()->dispatchTouch(Code::BEGAN, 0, Vec2(5, 5), TouchSource::MOUSE);
    dispatcher()->dispatchTouch(Code::BEGAN, 1, Vec2(5, 5));
    dispatcher()->dispatchTouch(Code::BEGAN, 2, Vec2(5, 5), TouchSource::PEN);
    // The later calls contradict the start on purpose: touch 0 began as mouse and is moved as
    // finger, touch 1 began as finger and is ended as mouse. The expected rows still say "moved 0
    // mouse" and "ended 1 finger".
    dispatcher()->dispatchTouch(Code::MOVED, 0, Vec2(6, 5), TouchSource::FINGER);
    dispatcher()->dispatchTouch(Code::ENDED, 1, Vec2(6, 5), TouchSource::MOUSE);
    dispatcher()->dispatchTouch(Code::ENDED, 0, Vec2(6, 5));
    dispatcher()->dispatchTouch(Code::ENDED, 2, Vec2(6, 5));
    EXPECT_EQ(seen, (std::vector<std::string>{"began 0 mouse", "began 1 finger", "began 2 pen",
                                              "moved 0 mouse", "ended 1 finger", "ended 0 mouse",
                                              "ended 2 pen"}));
}

// A modal layer appearing while fingers are down takes those touches from their takers.
TEST_F(TouchTest, CancelTouchesEndsEveryTouchDownForItsTakers) {
    Node* button = addNode(1);
    Node* below = addNode(0);
    onNode(button, "button", true);
    onNode(below, "below", false);
    fixed(5, "scroll", true);
    dispatcher()->dispatchTouch(Code::BEGAN, 0, Vec2(5, 5));
    dispatcher()->dispatchTouch(Code::BEGAN, 1, Vec2(7, 5));
    take();
    dispatcher()->cancelTouches();
    // The cancels go touch by touch, each to its takers in the order they were called, hence the
    // pair button, scroll twice over.
    EXPECT_EQ(take(), (std::vector<std::string>{"button:cancelled", "scroll:cancelled",
                                                "button:cancelled", "scroll:cancelled"}));
    // Both touches are forgotten at once, although no ENDED has come for them yet.
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
    EXPECT_EQ(dispatcher()->getClaimedTouchCount(), 0u);
    // The fingers' later moves and lifts reach nobody; a new touch is followed as ever.
    dispatcher()->dispatchTouch(Code::MOVED, 0, Vec2(6, 5));
    dispatcher()->dispatchTouch(Code::ENDED, 0, Vec2(6, 5));
    dispatcher()->dispatchTouch(Code::ENDED, 1, Vec2(7, 5));
    EXPECT_TRUE(take().empty());
    tap();
    EXPECT_EQ(take(), (std::vector<std::string>{"button:began", "below:began", "scroll:began",
                                                "button:moved", "scroll:moved", "button:ended",
                                                "scroll:ended"}));

    // With the switch off the takers hear it when the switch goes on, once.
    dispatcher()->dispatchTouch(Code::BEGAN, 0, Vec2(5, 5));
    take();
    dispatcher()->setEnabled(false);
    // With the switch off the cancel is only noted. The ENDED after it must not add a second one,
    // so the takers get one cancelled line each when the switch goes on.
    dispatcher()->cancelTouches();
    dispatcher()->dispatchTouch(Code::ENDED, 0, Vec2(5, 5));
    EXPECT_TRUE(take().empty());
    dispatcher()->setEnabled(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"button:cancelled", "scroll:cancelled"}));
    EXPECT_EQ(dispatcher()->getClaimedTouchCount(), 0u);
}

// Cancelling from inside a touch's own end (a tap that opens a dialog) leaves that touch
// to end normally for everyone else who took it.
TEST_F(TouchTest, CancelTouchesFromInsideAnEndLeavesThatTouchEnding) {
    Node* button = addNode(1);
    auto* l = onNode(button, "button", true);
    l->onTouchEnded = [this](Touch*, Event*) {
        log.push_back("button:ended");
        // Runs while the ENDED of touch 0 is still being handed out, with scroll yet to be called
        // for it.
        dispatcher()->cancelTouches();
    };
    fixed(5, "scroll", true);
    dispatcher()->dispatchTouch(Code::BEGAN, 1, Vec2(7, 5));  // another finger, held
    take();
    tap();
    // The two cancelled lines belong to the held touch 1 and are delivered inside button's
    // callback, before the dispatcher goes on to scroll. Touch 0 is left out of the cancelling, so
    // scroll gets its normal "ended" last.
    EXPECT_EQ(take(), (std::vector<std::string>{"button:began", "scroll:began", "button:moved",
                                                "scroll:moved", "button:ended", "button:cancelled",
                                                "scroll:cancelled", "scroll:ended"}));
}

TEST_F(TouchTest, ListenersChangedInsideCallbacks) {
    Node* front = addNode(2);
    Node* middle = addNode(1);
    Node* back = addNode(0);
    auto* lBack = onNode(back, "back", true);
    EventListenerTouchOneByOne* added = nullptr;

    // Front removes the middle listener and adds a new one during began.
    auto* lMiddle = onNode(middle, "middle", true);
    auto* lFront = makeListener("front", true);
    // Runs for touch 0 and again for touch 1. The check on added keeps the second run from
    // registering another listener.
    lFront->onTouchBegan = [&, lMiddle](Touch*, Event*) {
        log.push_back("front:began");
        dispatcher()->removeEventListener(lMiddle);
        if (!added) {
            added = makeListener("added", true);
            // Priority -1 stands ahead of the nodes, yet the listener misses the touch being
            // handed out and comes first for the next one.
            dispatcher()->addEventListenerWithFixedPriority(added, -1);
        }
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(lFront, front);
    dispatcher()->dispatchTouch(Code::BEGAN, 0, Vec2());
    // The removed one is not called; the added one waits for the next touch.
    EXPECT_EQ(take(), (std::vector<std::string>{"front:began", "back:began"}));
    dispatcher()->dispatchTouch(Code::ENDED, 0, Vec2());
    EXPECT_EQ(take(), (std::vector<std::string>{"front:ended", "back:ended"}));
    dispatcher()->dispatchTouch(Code::BEGAN, 1, Vec2());
    EXPECT_EQ(take(), (std::vector<std::string>{"added:began", "front:began", "back:began"}));
    dispatcher()->dispatchTouch(Code::CANCELLED, 1, Vec2());
    take();
    // Clears the stage for the second half, where back is the only listener left from the first.
    dispatcher()->removeEventListener(added);
    dispatcher()->removeEventListener(lFront);

    // Back re-registers itself at a fixed priority while it holds the touch (a garment),
    // then removes itself on the end; its node is destroyed inside another callback.
    lBack->onTouchBegan = [&, lBack](Touch*, Event*) {
        log.push_back("back:began");
        dispatcher()->removeEventListener(lBack);
        dispatcher()->addEventListenerWithFixedPriority(lBack, 4);
        return true;
    };
    lBack->onTouchEnded = [&, lBack](Touch*, Event*) {
        log.push_back("back:ended");
        dispatcher()->removeEventListener(lBack);
    };
    Node* doomed = addNode(3);
    auto* lDoomed = makeListener("doomed", false);
    // The line is logged before the node is removed, and nothing captured is read afterwards,
    // because the callback belongs to the listener that goes away with the node.
    lDoomed->onTouchBegan = [&, doomed](Touch*, Event*) {
        log.push_back("doomed:began");
        doomed->removeFromParent();  // the last reference: the node and its listener go
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(lDoomed, doomed);
    // Without this reference the isRegistered() check below could read a destroyed listener.
    RefPtr<EventListenerTouchOneByOne> keepBack(lBack);  // to look at it after it is removed
    AutoreleasePool::getInstance().clear();              // the parent holds the only reference now
    // Counted after the pool is emptied, so a drop can only come from the dispatch that follows.
    const long alive = Ref::liveObjects();
    dispatcher()->dispatchTouch(Code::BEGAN, 2, Vec2());
    EXPECT_LT(Ref::liveObjects(), alive);
    dispatcher()->dispatchTouch(Code::MOVED, 2, Vec2());
    dispatcher()->dispatchTouch(Code::ENDED, 2, Vec2());
    EXPECT_EQ(take(),
              (std::vector<std::string>{"doomed:began", "back:began", "back:moved", "back:ended"}));
    EXPECT_FALSE(lBack->isRegistered());
    dispatcher()->dispatchTouch(Code::BEGAN, 3, Vec2());
    EXPECT_TRUE(take().empty());
}

TEST_F(TouchTest, TouchesKeepTheirLocationsAndADoubleDownCancelsTheOld) {
    Node* n = addNode();
    std::vector<Vec2> seen;
    auto* l = onNode(n, "n", true);
    // Replaces the logging callback, so moves add no lines. Each move overwrites seen, which
    // therefore ends up holding the values of the last one.
    l->onTouchMoved = [&](Touch* t, Event* e) {
        EXPECT_EQ(e->getCurrentTarget(), n);
        seen = {t->getStartLocation(), t->getPreviousLocation(), t->getLocation(), t->getDelta()};
    };
    dispatcher()->dispatchTouch(Code::BEGAN, 7, Vec2(1, 2));
    dispatcher()->dispatchTouch(Code::MOVED, 7, Vec2(3, 4));
    dispatcher()->dispatchTouch(Code::MOVED, 7, Vec2(6, 8));
    // Start, previous, current and delta: the start stays at the BEGAN point, the previous point
    // is that of the first move, and the delta is 6-3 and 8-4.
    EXPECT_EQ(seen, (std::vector<Vec2>{{1, 2}, {3, 4}, {6, 8}, {3, 4}}));
    take();
    // Id 7 is still down. The old touch is cancelled for its taker first, then the new one begins,
    // so a claimer never holds two touches with one id.
    dispatcher()->dispatchTouch(Code::BEGAN, 7, Vec2(0, 0));
    EXPECT_EQ(take(), (std::vector<std::string>{"n:cancelled", "n:began"}));
    // Moves and ends for unknown ids are ignored.
    dispatcher()->dispatchTouch(Code::MOVED, 99, Vec2());
    dispatcher()->dispatchTouch(Code::ENDED, 98, Vec2());
    EXPECT_TRUE(take().empty());
    // The one left is the second touch 7; the unknown ids created nothing.
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 1u);
}

TEST_F(TouchTest, ANodeTakesItsListenersWithIt) {
    // Taken as a baseline, so the test does not depend on listeners that already exist.
    const size_t before = dispatcher()->getListenerCount();
    Node* n = Node::create();
    n->retain();
    onNode(n, "n");
    EXPECT_EQ(dispatcher()->getListenerCount(), before + 1);
    n->release();
    // The node has two references, the pool's and the one retained here. Only when both are gone
    // is it destroyed and its listener unregistered, with no call to the dispatcher.
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(dispatcher()->getListenerCount(), before);
    // Pins the number itself, so an entry slipped into the enum ahead of this key would show here.
    EXPECT_EQ(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK), 6);
}

}  // namespace
}  // namespace scenetest
