// The autoplay driver's steps on a plain scene: a drag plays its path one point a frame
// into the trace and onto the scene, a repeat plays its gesture until its condition holds,
// and a step that never gets done ends the run stuck after 30 s with status 1.
#include <gtest/gtest.h>

#include "Autoplay.h"
#include "widget_fixtures.h"

using autoplay::Path;
using autoplay::Plan;
using lace::Vec2;

namespace {

class AutoplayTest : public gametest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        auto* node = lace::Node::create();
        auto* l = lace::EventListenerTouchOneByOne::create();
        auto row = [this](const char* what, lace::Touch* t) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "%s %llu %g,%g", what,
                          static_cast<unsigned long long>(h().frame()), t->getLocation().x,
                          t->getLocation().y);
            touches.push_back(buf);
            ended += what[0] == 'e';
        };
        l->onTouchBegan = [row](lace::Touch* t, lace::Event*) {
            row("began", t);
            return true;
        };
        l->onTouchMoved = [row](lace::Touch* t, lace::Event*) { row("moved", t); };
        l->onTouchEnded = [row](lace::Touch* t, lace::Event*) { row("ended", t); };
        lace::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            l, node);
        _scene->addChild(node);
        h().step();
    }
    void TearDown() override {
        EXPECT_TRUE(lace::Trace::close());
        SceneFixture::TearDown();
    }

    // Plays the plan with the run traced until the driver is done; returns its status. The
    // frame it ended before is `end` (the runner itself stays usable for the next plan).
    int play(Plan plan) {
        struct Watch : lace::FrameDriver {
            Autoplay driver;
            bool done = false;
            uint64_t end = 0;
            explicit Watch(Plan p) : driver(std::move(p)) {}
            bool beforeFrame(uint64_t frame, lace::HostInput& input) override {
                if (!done && !driver.beforeFrame(frame, input)) {
                    done = true;
                    end = frame;
                }
                return true;
            }
        } watch(std::move(plan));
        EXPECT_TRUE(lace::Trace::open(_dir / "trace.jsonl"));
        start = h().frame();
        h().runner().setDriver(&watch);
        while (!watch.done && h().frame() < start + 10000)
            h().step();
        h().runner().setDriver(nullptr);
        EXPECT_TRUE(lace::Trace::close());
        EXPECT_TRUE(watch.done);
        end = watch.end;
        return watch.driver.exitStatus();
    }
    // The index of the first log line holding part, or -1.
    long logIndex(const std::string& part) const {
        for (size_t i = 0; i < log.lines.size(); ++i)
            if (log.lines[i].find(part) != std::string::npos) return static_cast<long>(i);
        return -1;
    }
    std::vector<std::string> traceRows(const std::string& kind) const {
        std::vector<std::string> v;
        for (const auto& row : gametest::readLines(_dir / "trace.jsonl"))
            if (row.find("\"kind\":\"" + kind + "\"") != std::string::npos) v.push_back(row);
        return v;
    }
    static std::string inputRow(uint64_t frame, const char* op, int x, int y) {
        return "{\"frame\":" + std::to_string(frame) + ",\"kind\":\"input\",\"op\":\"touch." + op +
               "\",\"id\":0,\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + "}";
    }

    testsupport::LogRecorder log;
    std::vector<std::string> touches;
    int ended = 0;
    uint64_t start = 0;
    uint64_t end = 0;
};

TEST_F(AutoplayTest, ADragPlaysItsPathOnePointAFrameIntoTheTraceAndOntoTheScene) {
    Plan plan;
    // Not ready for the first 5 looks: the drag waits for its start like a tap.
    int looks = 0;
    plan.drag("a stroke", [&looks]() -> std::optional<Path> {
        if (++looks <= 5) return std::nullopt;
        return Path{{100, 200}, {150, 260}, {220, 330}, {400, 500}};
    });
    plan.finish("the end", [] { return 0; });
    ASSERT_EQ(play(std::move(plan)), 0);

    const uint64_t down = start + 5;
    EXPECT_EQ(traceRows("input"),
              (std::vector<std::string>{
                  inputRow(down, "began", 100, 200), inputRow(down + 1, "moved", 150, 260),
                  inputRow(down + 2, "moved", 220, 330), inputRow(down + 3, "moved", 400, 500),
                  inputRow(down + 4, "ended", 400, 500)}));
    EXPECT_EQ(touches.size(), 5u);
    EXPECT_EQ(touches.front(), "began " + std::to_string(down) + " 100,200");
    EXPECT_EQ(touches.back(), "ended " + std::to_string(down + 4) + " 400,500");
    EXPECT_TRUE(log.has("Autoplay: drag a stroke from (100.0, 200.0) to (400.0, 500.0)"))
        << log.joined();
    // The finish waits for the screen to settle after the lift.
    EXPECT_EQ(end, down + 5 + Autoplay::kSettleFrames);
    EXPECT_TRUE(log.has("Autoplay: finished with status 0"));
}

TEST_F(AutoplayTest, ARepeatPlaysItsGestureUntilItsConditionHoldsThenGoesOn) {
    struct Case {
        const char* name;
        bool drag;
        int rounds;  // gestures until the condition holds
    };
    for (const Case& c :
         {Case{"scrub", true, 3}, Case{"poke", false, 2}, Case{"already clean", true, 0}}) {
        SCOPED_TRACE(c.name);
        touches.clear();
        ended = 0;
        log.lines.clear();
        Plan plan;
        auto done = [this, rounds = c.rounds] { return ended >= rounds; };
        if (c.drag) {
            plan.repeatDrag(c.name, done, [] { return Path{{300, 300}, {310, 300}, {320, 300}}; });
        } else {
            plan.repeatTap(c.name, done, [] { return Vec2(300, 300); });
        }
        plan.tap("then this", [] { return Vec2(50, 60); });
        plan.finish("the end", [] { return 0; });
        ASSERT_EQ(play(std::move(plan)), 0);

        const std::string verb = c.drag ? "drag " : "tap ";
        EXPECT_EQ(log.count("Autoplay: " + verb + c.name), c.rounds) << log.joined();
        // Done once, after its last round and before the next step.
        const std::string doneLine = std::string("Autoplay: ") + c.name;
        long doneAt = -1;
        for (size_t i = 0; i < log.lines.size(); ++i)
            if (log.lines[i] == doneLine) doneAt = static_cast<long>(i);
        ASSERT_GE(doneAt, 0) << log.joined();
        EXPECT_EQ(log.count(doneLine), 1);
        if (c.rounds > 0) {
            long last = -1;
            for (size_t i = 0; i < log.lines.size(); ++i)
                if (log.lines[i].rfind("Autoplay: " + verb + c.name, 0) == 0)
                    last = static_cast<long>(i);
            EXPECT_LT(last, doneAt);
        }
        EXPECT_LT(doneAt, logIndex("Autoplay: tap then this at (50.0, 60.0)"));
        ASSERT_EQ(ended, c.rounds + 1);
        EXPECT_EQ(touches.back().rfind("ended", 0), 0u);
        EXPECT_NE(touches.back().find(" 50,60"), std::string::npos);
        // Each round starts once the last has settled, as the next step would.
        const size_t perRound = c.drag ? 4 : 2;
        for (int r = 1; r < c.rounds; ++r) {
            unsigned long long up = 0, down = 0;
            std::sscanf(touches[r * perRound - 1].c_str(), "ended %llu", &up);
            std::sscanf(touches[r * perRound].c_str(), "began %llu", &down);
            EXPECT_EQ(down - up, Autoplay::kSettleFrames + 1u) << r;
        }
    }
}

TEST_F(AutoplayTest, AStepNeverDoneEndsTheRunStuckAfterThirtySecondsEvenWhileItPlays) {
    struct Case {
        const char* name;
        std::function<void(Plan&)> add;
        int frames;  // from the step's first look to the run's end
    };
    // A round of the stroke: the down, two moves, the up, the settle.
    const Path stroke{{300, 300}, {400, 300}, {500, 300}};
    const int round = 4 + Autoplay::kSettleFrames;
    const int timeout = Autoplay::kStepTimeoutFrames;
    const std::vector<Case> cases = {
        {"a wait", [](Plan& p) { p.waitFor("a wait", [] { return false; }); }, timeout},
        {"a tap", [](Plan& p) { p.tap("a tap", [] { return std::nullopt; }); }, timeout},
        // Every frame of its rounds counts; the round under way when time is up is finished.
        {"a repeat",
         [&](Plan& p) {
             p.repeatDrag(
                 "a repeat", [] { return false; }, [&] { return stroke; });
         },
         (timeout + round - 1) / round * round},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.lines.clear();
        Plan plan;
        c.add(plan);
        plan.finish("the end", [] { return 0; });
        ASSERT_EQ(play(std::move(plan)), 1);
        EXPECT_TRUE(log.has(std::string("Autoplay: stuck at \"") + c.name + "\"")) << log.joined();
        EXPECT_FALSE(log.has("finished"));
        EXPECT_EQ(end - start, static_cast<uint64_t>(c.frames));
    }
    // The repeat played its stroke round after round until then.
    EXPECT_EQ(log.count("Autoplay: drag a repeat from (300.0, 300.0) to (500.0, 300.0)"),
              cases.back().frames / round);
}

TEST(AutoplayPaths, ASweepScrubsTheAreaRowByRowFromItsTopLeft) {
    const lace::Rect area(10, 20, 100, 60);
    Path p = autoplay::sweep(area, 3, 4);
    ASSERT_EQ(p.size(), 1u + 3 * 4 + 2);
    EXPECT_EQ(p.front(), Vec2(10, 80));
    EXPECT_EQ(p[4], Vec2(110, 80));  // the first pass reaches the right side
    EXPECT_EQ(p[5], Vec2(110, 50));  // one step down
    EXPECT_EQ(p[9], Vec2(10, 50));   // the second pass comes back
    EXPECT_EQ(p.back(), Vec2(110, 20));
    for (const Vec2& v : p)
        EXPECT_TRUE(area.containsPoint(v)) << v.x << "," << v.y;

    Path l = autoplay::line(Vec2(0, 0), Vec2(30, 90), 3);
    EXPECT_EQ(l, (Path{{0, 0}, {10, 30}, {20, 60}, {30, 90}}));
    EXPECT_EQ(autoplay::shifted(l, Vec2(1, -1)).back(), Vec2(31, 89));
}

}  // namespace
