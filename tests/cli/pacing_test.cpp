// Drawn headless frames are paced: a run drawing every frame holds as much memory after 600
// frames as after 120 (frames queued faster than software GL draws them would pile up).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "Run.h"

extern char** environ;

using namespace clitest;

namespace {

// The peak resident memory of a run in KiB, or -1 when it did not end with status 0.
long peakKiB(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
}

TEST(Pacing, ADrawnRunHoldsNoMoreMemoryForMoreFrames) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own allocations hide the program's";
#endif
    auto drawn = [](const std::string& frames) {
        std::string dir = freshDir("pacing_" + frames);
        return peakKiB({ORVANTA_BIN, "--headless", "--frame", "540x960", "--draw-every-frame",
                        "--frames", frames, "--data-dir", dir + "/data", "--storage-dir",
                        dir + "/storage"});
    };
    long few = drawn("120");
    long many = drawn("600");
    ASSERT_GT(few, 0);
    ASSERT_GT(many, 0);
    // Unpaced, the 600-frame run held about twice the 120-frame one's.
    EXPECT_LT(static_cast<double>(many), 1.15 * static_cast<double>(few))
        << many << " KiB after 600 frames, " << few << " KiB after 120";
}

}  // namespace
