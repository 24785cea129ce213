// --monkey N: random input into the real program, and the checks it makes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "Json.h"
#include "Run.h"
#include "lace/lace.h"
#include "runner/Monkey.h"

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

RunResult runMonkey(const std::string& dir, const std::string& events, const std::string& seed,
                    const std::string& frame) {
    return runProgram(kBin,
                      {"--headless", "--monkey", events, "--seed", seed, "--frame", frame,
                       "--data-dir", "data", "--storage-dir", "storage", "--trace", "trace.jsonl"},
                      {}, 280, dir);
}

// Records what the monkey queues, as the runner would take it.
class FakeInput : public lace::HostInput {
public:
    void touchDown(int, const lace::Vec2&) override { ++downs; }
    void touchMove(int, const lace::Vec2&) override {}
    void touchUp(int, const lace::Vec2&) override { ++ups; }
    void touchCancel(int, const lace::Vec2&) override { ++ups; }
    void keyBack() override {}
    lace::Vec2 screenToScene(const lace::Vec2& p) const override { return p; }
    int downs = 0, ups = 0;
};

}  // namespace

// Two seeds on both frames: the whole run ends clean, every event is in the trace.
TEST(Monkey, RandomRunsEndCleanOnBothFrames) {
    struct Case {
        const char* seed;
        const char* frame;
    };
    for (const Case& c : {Case{"2", "1080x1920"}, Case{"3", "1536x2048"}, Case{"2", "1536x2048"},
                          Case{"3", "1080x1920"}}) {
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
        // All 300 unless the monkey found the quit dialog's yes (then the log says so).
        if (last["index"].number != 299) {
            EXPECT_NE(r.err.find("the game quit during event"), std::string::npos) << r.err;
        }
    }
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
                monkey.beforeFrame(frame, input);
                lace::Director::getInstance()->stepFrame(1.0f / 60, false);
            }
            std::abort();
        },
        ::testing::KilledBySignal(SIGABRT),
        "orvanta: monkey finding: seed 13, event 3: crash \\(signal 6\\)");
}
