// The test programs' main: a test that leaves autoreleased objects behind gets
// them released when it ends, as a frame end would, so leak checks see only real leaks;
// background work runs paced, as in the program's scripted runs.
#include <gtest/gtest.h>

#include "lace/base/Ref.h"
#include "lace/platform/Worker.h"

namespace {
class DrainPoolAfterEachTest : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        // Background work a test left is through and told before the next test begins.
        lace::Worker::finish();
        lace::Worker::setPaced(true);
        lace::AutoreleasePool::getInstance().clear();
    }
};
}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // As the program's scripted runs: a save is through when the call that asked returns.
    lace::Worker::setPaced(true);
    testing::UnitTest::GetInstance()->listeners().Append(new DrainPoolAfterEachTest);
    return RUN_ALL_TESTS();
}
