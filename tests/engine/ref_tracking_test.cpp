#include <gtest/gtest.h>

#include "lace/base/Ref.h"

namespace {
struct Kept : lace::Ref {};
struct Dropped : lace::Ref {};
}  // namespace

// Only objects made inside the window and still alive are named, by class, oldest first;
// objects made before it (singletons) or after it (the teardown's fresh ones) are not.
TEST(RefTracking, NamesObjectsMadeInTheWindowThatSurvive) {
    lace::Ref::setTracking(true);
    auto* before = new Kept();
    uint64_t start = lace::Ref::lastSerial();
    auto* kept = new Kept();
    (new Dropped())->release();
    auto* alsoKept = new Dropped();
    uint64_t end = lace::Ref::lastSerial();
    auto* after = new Kept();
    auto names = lace::Ref::liveClassesMadeBetween(start, end);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[0].find("Kept"), std::string::npos) << names[0];
    EXPECT_NE(names[1].find("Dropped"), std::string::npos) << names[1];
    kept->release();
    alsoKept->release();
    EXPECT_TRUE(lace::Ref::liveClassesMadeBetween(start, end).empty());
    before->release();
    after->release();
    lace::Ref::setTracking(false);
}

// An object marked to live until the process ends is no leak, whenever it was made.
TEST(RefTracking, AnObjectThatLivesToTheProcessExitIsNotNamed) {
    lace::Ref::setTracking(true);
    uint64_t start = lace::Ref::lastSerial();
    auto* queue = new Kept();
    lace::Ref::livesToProcessExit(queue);
    auto* leaked = new Dropped();
    auto names = lace::Ref::liveClassesMadeBetween(start, lace::Ref::lastSerial());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_NE(names[0].find("Dropped"), std::string::npos) << names[0];
    queue->release();
    leaked->release();
    lace::Ref::setTracking(false);
}
