// The engine's worker: work runs on its own thread, one job at a time; the dones run on the
// main thread in the order posted, each right after what its work said (held log lines and
// trace rows, said in the frame of the done); paced, a post is through when it returns.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "support/TestFiles.h"
#include "lace/lace.h"

namespace {

using namespace std::chrono_literals;

class WorkerTest : public ::testing::Test {
protected:
    void SetUp() override { lace::Worker::setPaced(false); }
    void TearDown() override {
        lace::Worker::finish();
        lace::Worker::setPaced(true);
    }
};

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(WorkerTest, WorkRunsOffTheMainThreadAndTheDonesRunOnItInOrder) {
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> told;
    std::vector<std::thread::id> workedOn, toldOn;
    std::atomic<int> running{0}, overlapped{0};
    auto job = [&](int i, std::chrono::milliseconds takes) {
        lace::Worker::post(
            [&, i, takes] {
                if (running.fetch_add(1) != 0) overlapped.fetch_add(1);
                std::this_thread::sleep_for(takes);
                workedOn.push_back(std::this_thread::get_id());
                running.fetch_sub(1);
            },
            [&, i] {
                told.push_back(i);
                toldOn.push_back(std::this_thread::get_id());
                // A done that posts: its job comes after every job posted before it.
                if (i == 0) {
                    lace::Worker::post({}, [&] { told.push_back(3); });
                }
            });
    };
    // The first job is the slowest: the later ones still wait for it, and are told after it.
    job(0, 30ms);
    job(1, 1ms);
    job(2, 0ms);
    EXPECT_TRUE(told.empty()) << "a done ran inside post";
    EXPECT_FALSE(lace::Worker::isIdle());
    lace::Worker::finish();
    EXPECT_EQ(told, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(overlapped.load(), 0);
    ASSERT_EQ(workedOn.size(), 3u);
    for (std::thread::id id : workedOn)
        EXPECT_NE(id, main);
    for (std::thread::id id : toldOn)
        EXPECT_EQ(id, main);
    EXPECT_TRUE(lace::Worker::isIdle());
}

TEST_F(WorkerTest, WhatTheWorkSaysIsSaidOnTheMainThreadJustBeforeItsDone) {
    testsupport::ScratchDir dir("worker_test");
    const std::string trace = dir / "/trace.jsonl";
    ASSERT_TRUE(lace::Trace::open(trace));
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::pair<std::string, bool>> heard;  // line, heard on the main thread
    const int observer = lace::Log::addObserver([&](const std::string& line) {
        heard.emplace_back(line, std::this_thread::get_id() == main);
    });
    std::atomic<bool> worked{false};
    lace::Trace::setFrame(5);
    lace::Worker::post(
        [&] {
            lace::logWarning("from the work");
            lace::Trace::Row("probe").str("from", "the work").emit();
            worked = true;
        },
        [] { lace::Trace::Row("probe").str("from", "the done").emit(); });
    while (!worked)
        std::this_thread::sleep_for(1ms);
    lace::Trace::setFrame(9);
    lace::Trace::Row("probe").str("from", "the main thread").emit();
    lace::Worker::finish();
    lace::Log::removeObserver(observer);
    ASSERT_TRUE(lace::Trace::close());
    EXPECT_EQ(linesOf(trace),
              (std::vector<std::string>{
                  R"({"frame":9,"kind":"probe","from":"the main thread"})",
                  R"({"frame":9,"kind":"log","text":"from the work","level":"warning"})",
                  R"({"frame":9,"kind":"probe","from":"the work"})",
                  R"({"frame":9,"kind":"probe","from":"the done"})",
              }));
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, bool>>{{"from the work", true}}));
}

TEST_F(WorkerTest, PacedAPostIsThroughAndToldWhenItReturns) {
    lace::Worker::setPaced(true);
    const std::thread::id main = std::this_thread::get_id();
    std::thread::id workedOn = main;
    bool told = false;
    lace::Worker::post([&] { workedOn = std::this_thread::get_id(); }, [&] { told = true; });
    EXPECT_TRUE(told);
    EXPECT_NE(workedOn, main);  // still the worker's thread, as beside the frames
    EXPECT_TRUE(lace::Worker::isIdle());
}

TEST_F(WorkerTest, TheDirectorTellsWhatIsThroughAtTheStartOfTheNextFrame) {
    std::atomic<bool> worked{false};
    bool told = false;
    lace::Worker::post([&] { worked = true; }, [&] { told = true; });
    while (!worked)
        std::this_thread::sleep_for(1ms);
    // The worker may still be handing the job over; a few frames at most.
    for (int i = 0; i < 1000 && !told; ++i) {
        lace::Director::getInstance()->stepFrame(1.0f / 60, false);
        if (!told) std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(told);
}

}  // namespace
