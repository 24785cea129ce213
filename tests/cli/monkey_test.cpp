// --monkey N: random input into the real program, and the checks it makes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Json.h"
#include "Run.h"
#include "lace/lace.h"
#include "lace/view/GLViewHeadless.h"
#include "runner/Monkey.h"
#include "runner/Runner.h"

using namespace clitest;

namespace {

const std::string kBin = ORVANTA_BIN;

// The trace's monkey rows, as written.
std::vector<std::string> monkeyRows(const std::string& tracePath) {
    std::vector<std::string> out;
    for (const auto& line : lines(readText(tracePath))) {
        Json row;
        if (parseJson(line, row) && row["kind"].text == "monkey") out.push_back(line);
    }
    return out;
}

// Freed memory is filled with garbage, so that an object used after it went does not go
// unnoticed outside the sanitizer pass.
RunResult runMonkey(const std::string& dir, const std::string& events, const std::string& seed,
                    const std::string& frame) {
    return runProgram(kBin,
                      {"--headless", "--monkey", events, "--seed", seed, "--frame", frame,
                       "--data-dir", "data", "--storage-dir", "storage", "--trace", "trace.jsonl"},
                      {"MALLOC_PERTURB_=165"}, 280, dir);
}

// Records what the monkey queues, as the runner would take it.
class FakeInput : public lace::HostInput {
public:
    void touchDown(int, const lace::Vec2& p) override {
        ++downs;
        if (onDown) onDown(p);
    }
    void touchMove(int, const lace::Vec2&) override {}
    void touchUp(int, const lace::Vec2&) override { ++ups; }
    void touchCancel(int, const lace::Vec2&) override { ++ups; }
    void keyBack() override {}
    lace::Vec2 screenToScene(const lace::Vec2& p) const override { return p; }
    int downs = 0, ups = 0;
    std::function<void(const lace::Vec2&)> onDown;
};

}  // namespace

// Seeds on both frames: the whole run ends clean, every event is in the trace. (On the build
// before a dialog stopped reporting to a map that had gone, seed 6 on 1080x1920 crashed on
// it at event 138, and seed 2 on 1536x2048 at event 131 under the sanitizer.)
TEST(Monkey, RandomRunsEndCleanOnBothFrames) {
    struct Case {
        const char* seed;
        const char* frame;
    };
    for (const Case& c : {Case{"2", "1080x1920"}, Case{"3", "1536x2048"}, Case{"2", "1536x2048"},
                          Case{"6", "1080x1920"}}) {
        std::string dir = freshDir(std::string("monkey_") + c.seed + "_" + c.frame);
        RunResult r = runMonkey(dir, "300", c.seed, c.frame);
        EXPECT_EQ(r.status, 0) << c.seed << " " << c.frame << "\n" << r.out << r.err;
        EXPECT_EQ(r.out.find("monkey finding"), std::string::npos) << r.out;
        auto rows = monkeyRows(dir + "/trace.jsonl");
        ASSERT_FALSE(rows.empty()) << c.seed << " " << c.frame;
        Json first, last;
        ASSERT_TRUE(parseJson(rows.front(), first));
        ASSERT_TRUE(parseJson(rows.back(), last));
        EXPECT_EQ(first["index"].number, 0);
        // All 300: a quit through the game's own dialog launches it again.
        EXPECT_EQ(last["index"].number, 299);
        EXPECT_NE(readText(dir + "/trace.jsonl").find("orvanta: monkey: 300 event(s) played"),
                  std::string::npos);
    }
}

// The events overlap as a player's hands do, seen in what the program delivered: a
// second finger while one is down, the back key and the background while a finger is
// down, touches the host cancels, lifts far from their press; the player closing the game
// now and then, which the runner opens again.
TEST(Monkey, FingersOverlapInTheDeliveredInput) {
    std::string dir = freshDir("monkey_overlap");
    RunResult r = runMonkey(dir, "3000", "4", "1080x1920");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::map<int, std::pair<double, double>> down;  // id: where it went down (scene)
    int secondFinger = 0, backHeld = 0, backgroundHeld = 0, cancelled = 0, farLifts = 0, closed = 0,
        launched = 0;
    for (const auto& line : lines(readText(dir + "/trace.jsonl"))) {
        Json row;
        ASSERT_TRUE(parseJson(line, row)) << line;
        const std::string& op = row["op"].text;
        if (row["kind"].text == "log") {
            if (row["text"].text == "orvanta: entered the background" && !down.empty())
                ++backgroundHeld;
            closed += row["text"].text == "orvanta: monkey: the player closes the game";
            launched += row["text"].text == "orvanta: the game quit; launching it again";
            continue;
        }
        if (row["kind"].text != "input") continue;
        if (op == "key.back") {
            backHeld += row["pressed"].boolean && !down.empty();
            continue;
        }
        int id = static_cast<int>(row["id"].number);
        double x = row["x"].number, y = row["y"].number;
        if (op == "touch.began") {
            secondFinger += !down.empty() && !down.count(id);
            down[id] = {x, y};
        } else if (op == "touch.ended" || op == "touch.cancelled") {
            ASSERT_TRUE(down.count(id)) << "an end for a finger that is not down: " << line;
            cancelled += op == "touch.cancelled";
            // A third of the design's width, in scene units.
            farLifts += std::hypot(x - down[id].first, y - down[id].second) > 341;
            down.erase(id);
        } else {
            ASSERT_TRUE(down.count(id)) << "a move for a finger that is not down: " << line;
        }
    }
    EXPECT_TRUE(down.empty());
    EXPECT_GT(secondFinger, 100);
    EXPECT_GT(backHeld, 100);
    EXPECT_GT(backgroundHeld, 30);
    EXPECT_GT(cancelled, 50);
    EXPECT_GT(farLifts, 100);
    EXPECT_GT(closed, 0);
    EXPECT_GE(launched, closed);  // and the quits through the game's own dialog
}

// One seed is one run: the same seed twice writes the same trace, another seed another.
TEST(Monkey, SameSeedSameTrace) {
    std::vector<std::string> traces;
    for (const char* seed : {"5", "5", "6"}) {
        std::string dir = freshDir(std::string("monkey_same_") + std::to_string(traces.size()));
        RunResult r = runMonkey(dir, "150", seed, "1080x1920");
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        // The folder's own name is the one thing that may differ.
        std::string trace = readText(dir + "/trace.jsonl");
        for (size_t at; (at = trace.find(dir)) != std::string::npos;)
            trace.erase(at, dir.size());
        traces.push_back(trace);
        EXPECT_FALSE(monkeyRows(dir + "/trace.jsonl").empty());
    }
    EXPECT_TRUE(traces[0] == traces[1]);
    EXPECT_TRUE(traces[0] != traces[2]);
}

TEST(Monkey, BadEventCountIsUsage) {
    for (const char* n : {"0", "-5", "ten", "", "3.5", "12x"}) {
        RunResult r =
            runProgram(kBin, {"--headless", "--monkey", n}, {}, 30, freshDir("monkey_bad"));
        EXPECT_EQ(r.status, 2) << "'" << n << "' " << r.err;
        EXPECT_NE(r.err.find("--monkey"), std::string::npos) << r.err;
    }
}

// The monkey aims at what is on screen: a small button far more often than its share of
// the frame, nothing hidden or off screen, and the front-most target first.
TEST(Monkey, AimsAtTouchableAndDrawnNodes) {
    lace::Director::getInstance()->reset();
    lace::Scene* scene = lace::Scene::create();
    lace::Director::getInstance()->runWithScene(scene);
    auto makeNode = [&](float x, float y, float w, float h, bool touchable, int z) {
        lace::Node* n = lace::Node::create();
        n->setContentSize(lace::Size(w, h));
        n->setPosition(lace::Vec2(x, y));
        scene->addChild(n, z);
        if (touchable) {
            auto* l = lace::EventListenerTouchOneByOne::create();
            l->onTouchBegan = [](lace::Touch*, lace::Event*) { return true; };
            lace::Director::getInstance()
                ->getEventDispatcher()
                ->addEventListenerWithSceneGraphPriority(l, n);
        }
        return n;
    };
    makeNode(100, 200, 40, 30, true, 2);                   // a button
    makeNode(500, 600, 60, 50, true, 1);                   // another, behind it
    makeNode(300, 300, 20, 20, false, 0);                  // a picture
    makeNode(2000, 3000, 50, 50, true, 0);                 // off screen
    makeNode(10, 10, 50, 50, true, 0)->setVisible(false);  // hidden
    lace::Director::getInstance()->stepFrame(1.0f / 60, false);

    FakeInput input;
    orvanta::Monkey::Targets t = orvanta::Monkey::findTargets(input);
    ASSERT_EQ(t.touchable.size(), 2u);
    EXPECT_EQ(t.touchable[0], lace::Rect(100, 200, 40, 30));  // front-most first
    EXPECT_EQ(t.touchable[1], lace::Rect(500, 600, 60, 50));
    ASSERT_EQ(t.drawn.size(), 2u);  // the picture, and the scene behind everything
    EXPECT_EQ(t.drawn[0], lace::Rect(300, 300, 20, 20));

    // The taps and drags of a run: a down on the first button is far above its 0.15%.
    orvanta::Monkey monkey(2000, 21);
    int onButton = 0;
    input.onDown = [&](const lace::Vec2& p) {
        onButton += lace::Rect(100, 200, 40, 30).containsPoint(p);
    };
    for (uint64_t frame = 0; monkey.beforeFrame(frame, input) && frame < 200000; ++frame)
        lace::Director::getInstance()->stepFrame(1.0f / 60, false);
    EXPECT_GT(onButton, input.downs / 10) << input.downs;
    lace::Director::getInstance()->reset();
}

// The runner launches a game that quit again when asked to, and otherwise stops.
TEST(Monkey, RunnerLaunchesAGameThatQuitAgain) {
    struct CountingApp : lace::Application {
        bool applicationDidFinishLaunching() override {
            ++launches;
            return true;
        }
        int launches = 0;
    } app;
    lace::Director::getInstance()->reset();
    lace::Director::getInstance()->runWithScene(lace::Scene::create());
    orvanta::Runner runner(nullptr, &app, {});
    lace::Director::getInstance()->end();
    EXPECT_TRUE(runner.isStopped());
    runner.setRelaunchAfterQuit(true);
    EXPECT_FALSE(runner.isStopped());
    EXPECT_TRUE(runner.stepFrame());
    EXPECT_EQ(app.launches, 1);
    EXPECT_EQ(runner.relaunchCount(), 1);
    EXPECT_NE(lace::Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_TRUE(runner.stepFrame());
    EXPECT_EQ(app.launches, 1);  // once a quit
    lace::Director::getInstance()->reset();
}

// A switch the game leaves off is a finding (status 3) once the limit has passed, and
// not a moment before.
TEST(Monkey, SwitchLeftOffIsAFinding) {
    lace::Director::getInstance()->reset();
    lace::Director::getInstance()->runWithScene(lace::Scene::create());
    orvanta::Monkey monkey(1000, 9);
    FakeInput input;
    auto* dispatcher = lace::Director::getInstance()->getEventDispatcher();
    uint64_t frame = 0;
    for (; frame < orvanta::Monkey::kSettleFrames; ++frame)
        ASSERT_TRUE(monkey.beforeFrame(frame, input));
    dispatcher->setEnabled(false);
    int framesOff = 0;
    while (monkey.beforeFrame(frame++, input)) {
        lace::Director::getInstance()->stepFrame(1.0f / 60, false);
        ++framesOff;
        ASSERT_LT(framesOff, 10000);
    }
    EXPECT_EQ(framesOff, orvanta::Monkey::kMaxFramesSwitchedOff);
    EXPECT_EQ(monkey.exitStatus(), 3);
    EXPECT_NE(monkey.finding().find("input switch off"), std::string::npos) << monkey.finding();
    dispatcher->setEnabled(true);
    lace::Director::getInstance()->reset();
}

// A listener that keeps a touch after its up (its end never reached it) is a finding.
TEST(Monkey, TouchHeldAfterUpIsAFinding) {
    lace::Director::getInstance()->reset();
    lace::Director::getInstance()->runWithScene(lace::Scene::create());
    auto* dispatcher = lace::Director::getInstance()->getEventDispatcher();
    auto* listener = lace::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](lace::Touch*, lace::Event*) { return true; };
    dispatcher->addEventListenerWithFixedPriority(listener, -1);
    orvanta::Monkey monkey(1000, 11);
    FakeInput input;
    bool ended = false;
    for (uint64_t frame = 0; frame < 20000 && !ended; ++frame) {
        int downs = input.downs;
        ended = !monkey.beforeFrame(frame, input);
        // The game's fault: the listener takes the down, but the up never reaches it.
        if (input.downs > downs)
            dispatcher->dispatchTouch(lace::EventTouch::EventCode::BEGAN, 0, lace::Vec2(1, 1));
        lace::Director::getInstance()->stepFrame(1.0f / 60, false);
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(monkey.exitStatus(), 3);
    EXPECT_NE(monkey.finding().find("still held after its up"), std::string::npos)
        << monkey.finding();
    lace::Director::getInstance()->reset();
}

// A GL object the teardown did not free is a finding, as a leaked Ref is.
TEST(Monkey, AGLObjectAliveAfterTheTeardownIsAFinding) {
    lace::RefPtr<lace::GLViewHeadless> view = lace::GLViewHeadless::create(64, 64);
    ASSERT_TRUE(view);
    lace::Director::getInstance()->reset();
    lace::Director::getInstance()->setOpenGLView(view.get());
    lace::Director::getInstance()->runWithScene(lace::Scene::create());
    orvanta::Monkey monkey(1000, 17);
    FakeInput input;
    for (uint64_t frame = 0; monkey.eventIndex() < 1; ++frame) {
        ASSERT_TRUE(monkey.beforeFrame(frame, input));
        lace::Director::getInstance()->stepFrame(1.0f / 60, false);
    }
    const unsigned char pixel[4] = {1, 2, 3, 4};
    auto* leaked = new lace::Texture2D();  // made during the events and never released
    ASSERT_TRUE(leaked->initWithData(pixel, 1, 1, false));
    lace::shutdown();
    EXPECT_EQ(monkey.checkAfterTeardown(lace::Ref::lastSerial()), 3);
    EXPECT_NE(monkey.finding().find("1 GL object(s) alive after the teardown (1 texture(s)"),
              std::string::npos)
        << monkey.finding();
    leaked->release();
}

// A crash names its seed and event, and the process still dies of it.
TEST(MonkeyDeathTest, CrashNamesSeedAndEvent) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::dup2(STDERR_FILENO, STDOUT_FILENO);
            lace::Director::getInstance()->reset();
            lace::Director::getInstance()->runWithScene(lace::Scene::create());
            orvanta::Monkey monkey(1000, 13);
            FakeInput input;
            for (uint64_t frame = 0; monkey.eventIndex() < 3; ++frame) {
                // Done before its third event, the abort below names another event.
                if (!monkey.beforeFrame(frame, input)) break;
                lace::Director::getInstance()->stepFrame(1.0f / 60, false);
            }
            std::abort();
        },
        ::testing::KilledBySignal(SIGABRT),
        "orvanta: monkey finding: seed 13, event 3: crash \\(signal 6\\)");
}
