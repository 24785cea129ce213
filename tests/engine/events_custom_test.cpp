// Custom events and keys: the back-key chain as the game builds it (a key
// listener raising "onBack", handlers on nodes, the front-most that accepts wins).
#include <string>
#include <vector>

#include "scene_fixture.h"

namespace scenetest {
namespace {

// The back key reaches the handlers in two steps: a keyboard listener turns the key's release into
// the custom event "onBack", and listeners hung on nodes then hear that event from the front-most
// node backwards. The handlers agree through the shared flag taken, which lets one that accepts
// silence those behind it, and they write their names into calls. The tests press the key after
// changing the scene and compare that log, so what a handler hears depends on its node's place and
// on whether the node is running.
class BackChainTest : public DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        auto* keys = EventListenerKeyboard::create();
        // The flag goes down before the event goes out; otherwise a press accepted once would
        // leave the handlers silent for the next one.
        keys->onKeyReleased = [this](EventKeyboard::KeyCode code, Event*) {
            if (code != EventKeyboard::KeyCode::KEY_BACK) return;
            taken = false;
            dispatcher()->dispatchCustomEvent("onBack");
        };
        // A fixed priority ties the key listener to no node, so it keeps working whatever the
        // scene holds.
        dispatcher()->addEventListenerWithFixedPriority(keys, 1);
    }
    // A handler on the node that says whether it takes the press.
    void addBackHandler(Node* owner, const std::string& name, bool accepts) {
        // Acceptance does not stop the event: handlers further back are still called but return at
        // once because taken is set. One that refuses writes false, so the next in line is asked.
        // The name is captured by copy and outlives the argument.
        auto* l = EventListenerCustom::create("onBack", [this, name, accepts](EventCustom*) {
            if (taken) return;
            calls.push_back(name);
            taken = accepts;
        });
        dispatcher()->addEventListenerWithSceneGraphPriority(l, owner);
    }
    // Starts from an empty log, so a test compares one press at a time. The down is sent for
    // completeness of the key stroke; the event comes from the up.
    void pressBack() {
        calls.clear();
        dispatcher()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, true);
        dispatcher()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, false);
    }

    bool taken = false;
    std::vector<std::string> calls;
};

TEST_F(BackChainTest, FrontMostAcceptingHandlerWinsAndOnlyRunningOwnersHear) {
    struct Case {
        const char* what;
        bool dialogOpen, stepAccepts;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"dialog over a step that would accept", true, true, {"dialog"}},
        {"no dialog, step accepts", false, true, {"step"}},
        {"no dialog, step refuses: the host behind is asked", false, false, {"step", "host"}},
    };
    for (const auto& c : cases) {
        Node* host = addNode(0);
        // A child with order 0 is drawn after its parent, so step is asked before host. In the
        // third case step logs and leaves taken false, host is then asked, and calls is "step",
        // "host".
        Node* step = addNode(0, host);
        addBackHandler(host, "host", false);
        addBackHandler(step, "step", c.stepAccepts);
        Node* dialog = Node::create();
        addBackHandler(dialog, "dialog", true);
        // In the closed cases the dialog is never attached, so its handler, which would accept,
        // has to stay silent. When open, 9999 puts it in front of step.
        if (c.dialogOpen) host->addChild(dialog, 9999);
        pressBack();
        EXPECT_EQ(calls, c.expected) << c.what;
        // Takes step and an open dialog off the scene with it, so their handlers stay out of the
        // next case.
        host->removeFromParent();
    }
}

TEST_F(BackChainTest, AHandlerGoesWithItsOwnerAndWaitsWhileOffTheScene) {
    Node* screen = addNode(0);
    addBackHandler(screen, "screen", false);
    Node* dialog = addNode(1);
    // The extra reference keeps the dialog alive while no parent holds it.
    dialog->retain();
    addBackHandler(dialog, "dialog", true);
    pressBack();
    EXPECT_EQ(calls, std::vector<std::string>{"dialog"});
    // Without cleanup the node keeps its handler, which merely waits: the press falls through to
    // screen until the dialog is added again.
    dialog->removeFromParentAndCleanup(false);
    pressBack();
    EXPECT_EQ(calls, std::vector<std::string>{"screen"});
    scene->addChild(dialog, 1);
    pressBack();
    EXPECT_EQ(calls, std::vector<std::string>{"dialog"});
    dialog->removeFromParent();
    dialog->release();
    // Drops references still pending in the pool, so that after the release the dialog can really
    // go, and its handler with it.
    AutoreleasePool::getInstance().clear();
    pressBack();
    EXPECT_EQ(calls, std::vector<std::string>{"screen"});
}

TEST_F(BackChainTest, AHandlerMayCloseItsDialogDuringTheDispatch) {
    Node* screen = addNode(0);
    addBackHandler(screen, "screen", true);
    Node* dialog = addNode(5);
    auto* l = EventListenerCustom::create("onBack", [&](EventCustom*) {
        calls.push_back("dialog");
        // Log and flag are written before the removal, so nothing captured is needed once the node
        // and its listener may be gone.
        taken = true;
        dialog->removeFromParent();  // closes at once; its listener dies with it
    });
    dispatcher()->addEventListenerWithSceneGraphPriority(l, dialog);
    // Leaves no pending pool reference to the dialog, so the removal inside the callback destroys
    // it during the dispatch and not some time later.
    AutoreleasePool::getInstance().clear();
    pressBack();
    EXPECT_EQ(calls, std::vector<std::string>{"dialog"});
    pressBack();
    EXPECT_EQ(calls, std::vector<std::string>{"screen"});
}

TEST_F(BackChainTest, CustomEventsCarryTheirDataAndStopPropagation) {
    std::vector<std::string> got;
    auto* a = dispatcher()->addCustomEventListener("ping", [&](EventCustom* e) {
        got.push_back(std::string("a:") + static_cast<const char*>(e->getUserData()));
        // Both "ping" listeners are called in the order they were added, so stopping here keeps
        // "b" silent until this one is removed.
        e->stopPropagation();
    });
    dispatcher()->addCustomEventListener("ping", [&](EventCustom*) { got.push_back("b"); });
    dispatcher()->addCustomEventListener("other", [&](EventCustom*) { got.push_back("other"); });
    // The data travels as a bare pointer that the listener casts back to text, so the array has to
    // outlive the dispatch.
    char payload[] = "x";
    dispatcher()->dispatchCustomEvent("ping", payload);
    EXPECT_EQ(got, std::vector<std::string>{"a:x"});
    dispatcher()->removeEventListener(a);
    dispatcher()->dispatchCustomEvent("ping", payload);
    EXPECT_EQ(got, (std::vector<std::string>{"a:x", "b"}));
    dispatcher()->removeCustomEventListeners("ping");
    // Sent without data, which is fine here because the listener that reads it has been removed.
    // The size stays 2: "a:x" and "b" from before.
    dispatcher()->dispatchCustomEvent("ping");
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(BackChainTest, KeysGoToPressedAndReleasedSeparately) {
    std::vector<std::string> got;
    auto* l = EventListenerKeyboard::create();
    l->onKeyPressed = [&](EventKeyboard::KeyCode k, Event*) {
        got.push_back("down" + std::to_string(static_cast<int>(k)));
    };
    l->onKeyReleased = [&](EventKeyboard::KeyCode k, Event*) {
        got.push_back("up" + std::to_string(static_cast<int>(k)));
    };
    Node* n = addNode();
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    dispatcher()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, true);
    dispatcher()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, false);
    // The number is the key code cast to int. The fixture's own key listener hears the release
    // too, but no "onBack" handler is registered here, so nothing more happens.
    EXPECT_EQ(got, (std::vector<std::string>{"down6", "up6"}));
}

}  // namespace
}  // namespace scenetest
