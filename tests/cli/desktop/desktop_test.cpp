// The desktop program in a real window: Xvfb on a free display, events pushed into
// SDL's queue as a mouse and a touch screen post them (a finger with its emulated mouse
// twin), read back from the trace.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "Json.h"
#include "Run.h"

using namespace clitest;

extern char** environ;

namespace {

class Xvfb {
public:
    // Starts a server on the first display nobody uses; display() is "" when none started.
    Xvfb() {
        for (int n = 91; n < 160 && _pid <= 0; ++n) {
            std::string number = std::to_string(n);
            std::string socket = "/tmp/.X11-unix/X";
            socket += number;
            std::string lock = "/tmp/.X";
            lock += number;
            lock += "-lock";
            if (exists(socket) || exists(lock)) continue;
            std::string display = ":";
            display += number;
            std::vector<std::string> args = {"Xvfb",        display,     "-screen", "0",
                                             "800x1000x24", "-nolisten", "tcp",     "-noreset"};
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            pid_t pid = 0;
            int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            if (rc != 0) return;  // no Xvfb at all
            // Ready once its socket exists; gone early means another server won the display.
            for (int i = 0; i < 200; ++i) {
                int status = 0;
                if (::waitpid(pid, &status, WNOHANG) == pid) {
                    pid = 0;
                    break;
                }
                if (exists(socket)) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            // A server that lost the race for this display exits at once; ours stays.
            if (pid > 0 && exists(socket)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                int status = 0;
                if (::waitpid(pid, &status, WNOHANG) == pid) pid = 0;
            }
            if (pid > 0 && exists(socket)) {
                _pid = pid;
                _display = display;
            } else if (pid > 0) {
                ::kill(pid, SIGTERM);
                ::waitpid(pid, nullptr, 0);
            }
        }
    }
    ~Xvfb() {
        if (_pid > 0) {
            ::kill(_pid, SIGTERM);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    const std::string& display() const { return _display; }

private:
    pid_t _pid = 0;
    std::string _display;
};

}  // namespace

TEST(Desktop, MouseFingersAndKeysReachTheGameOnceEach) {
    Xvfb x;
    ASSERT_FALSE(x.display().empty()) << "cannot start Xvfb (scripts/install-deps.sh installs it)";
    std::string dir = freshDir("desktop");
    freshDir("desktop/assets");
    writeText(dir + "/script.txt",
              "wait 0.1\n"
              "sdl mouse down 10 20\n"
              "sdl mouse move 30 40\n"
              "sdl mouse up 30 40\n"
              "sdl finger down 5 100 200\n"
              "sdl finger down 6 150 250\n"
              "sdl finger move 5 110 210\n"
              "sdl finger up 5 110 210\n"
              "sdl finger up 6 150 250\n"
              "sdl key Escape\n"
              "sdl key Backspace\n"
              "sdl key A\n"  // not the back key
              "sdl minimize\n"
              "wait 0.5\n"  // minimised: no frame runs
              "sdl restore\n"
              "shot window.png\n"
              "wait 0.1\n");
    RunResult r =
        runProgram(ORVANTA_BIN,
                   {"--frame", "270x480", "--assets", "assets", "--data-dir", "data",
                    "--storage-dir", "storage", "--trace", "trace.jsonl", "--script", "script.txt"},
                   {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy"}, 120, dir);
    ASSERT_EQ(r.status, 0) << r.err;

    struct Seen {
        std::string op;
        int id;
        double x, y;
    };
    std::vector<Seen> touches;
    std::vector<std::string> keys;
    long backgroundFrame = -1, foregroundFrame = -1;
    for (const auto& line : lines(readText(dir + "/trace.jsonl"))) {
        Json row;
        ASSERT_TRUE(parseJson(line, row)) << line;
        if (row["kind"].text == "input" && row["op"].text == "key.back") {
            keys.push_back(row["pressed"].boolean ? "down" : "up");
        } else if (row["kind"].text == "input") {
            touches.push_back(
                {row["op"].text, int(row["id"].number), row["x"].number, row["y"].number});
        } else if (row["kind"].text == "log") {
            if (row["text"].text == "orvanta: entered the background")
                backgroundFrame = long(row["frame"].number);
            if (row["text"].text == "orvanta: back in the foreground")
                foregroundFrame = long(row["frame"].number);
        }
    }
    // Each touch once, at its window pixel: scene = origin + (X, 480 - Y) / s with one
    // uniform scale (the game's fit of its design; s = 1 and no offset without the game).
    struct Want {
        const char* op;
        int id;
        double X, Y;
    } want[] = {{"touch.began", 0, 10, 20},   {"touch.moved", 0, 30, 40},
                {"touch.ended", 0, 30, 40},   {"touch.began", 0, 100, 200},
                {"touch.began", 1, 150, 250}, {"touch.moved", 0, 110, 210},
                {"touch.ended", 0, 110, 210}, {"touch.ended", 1, 150, 250}};
    ASSERT_EQ(touches.size(), std::size(want));
    double s = (want[3].X - want[0].X) / (touches[3].x - touches[0].x);
    double ox = touches[0].x - want[0].X / s, oy = touches[0].y - (480 - want[0].Y) / s;
    for (size_t i = 0; i < touches.size(); ++i) {
        EXPECT_EQ(touches[i].op, want[i].op) << i;
        EXPECT_EQ(touches[i].id, want[i].id) << i;
        EXPECT_NEAR(touches[i].x, ox + want[i].X / s, 1e-3) << i;
        EXPECT_NEAR(touches[i].y, oy + (480 - want[i].Y) / s, 1e-3) << i;
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"down", "up", "down", "up"}));
    EXPECT_GE(backgroundFrame, 0);
    EXPECT_EQ(foregroundFrame, backgroundFrame);  // no frame ran while minimised
    EXPECT_TRUE(exists(dir + "/window.png"));
}

// The window ends on SIGTERM as the headless run does: at the next frame, 128 + 15.
TEST(Desktop, SigtermClosesTheWindowAtTheNextFrame) {
    Xvfb x;
    ASSERT_FALSE(x.display().empty()) << "cannot start Xvfb (scripts/install-deps.sh installs it)";
    std::string dir = freshDir("desktop_signal");
    Started p = startProgram(ORVANTA_BIN,
                             {"--frame", "270x480", "--data-dir", "data", "--storage-dir",
                              "storage", "--trace", "trace.jsonl"},
                             {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy"}, dir);
    ASSERT_GT(p.pid, 0) << p.error;
    // The window runs its frames in real time: wait for the menu (frame 60 on).
    bool running = false;
    for (int i = 0; i < 3000 && !running; ++i) {
        for (const auto& line : lines(readText(dir + "/trace.jsonl"))) {
            Json row;
            running = running || (parseJson(line, row) && row["frame"].number >= 60);
        }
        if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(p.pid, SIGTERM);
    RunResult r = finishProgram(p, 60);
    ASSERT_TRUE(running) << r.err;
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 128 + SIGTERM) << r.err;
    EXPECT_NE(r.err.find("orvanta: stopped by SIGTERM"), std::string::npos) << r.err;
}
