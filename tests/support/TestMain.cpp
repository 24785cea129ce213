// The test programs' main: a test that leaves autoreleased objects behind gets
// them released when it ends, as a frame end would, so leak checks see only real leaks.
#include <gtest/gtest.h>

#include "lace/base/Ref.h"

namespace {
class DrainPoolAfterEachTest : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        lace::AutoreleasePool::getInstance().clear();
    }
};
}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new DrainPoolAfterEachTest);
    return RUN_ALL_TESTS();
}
