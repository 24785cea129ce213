// The desktop program in a real window: Xvfb on a display of its own choosing, with a window
// manager (JWM, with a 32-pixel panel at the bottom as a laptop has) where the window's size and
// place matter; events pushed into SDL's queue as a mouse and a touch screen post them (a
// finger with its emulated mouse twin), read back from the trace; the window's place read
// from the X server itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>

#include "Booth.h"
#include "Json.h"
#include "Run.h"
#include "lace/lace.h"
#include "lace/window/GLViewSDL.h"

using namespace clitest;

extern char** environ;

namespace {

// Starts a helper program found on PATH with its output dropped; closeInChild, when given,
// is a descriptor of ours the helper must not hold. The pid, or 0 when it cannot start.
pid_t spawnQuietly(std::vector<std::string> args, int closeInChild = -1) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (closeInChild >= 0) posix_spawn_file_actions_addclose(&actions, closeInChild);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : 0;
}

class Xvfb {
public:
    // Starts a server on a display it picks itself (-displayfd: it writes the number once it
    // takes connections), so tests running at once never share or race for one; display()
    // is "" when none started.
    explicit Xvfb(const std::string& screen = "800x1000x24") {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_t pid = spawnQuietly({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                                  screen, "-nolisten", "tcp", "-noreset"},
                                 ready[0]);
        ::close(ready[1]);
        if (pid == 0) {  // no Xvfb at all
            ::close(ready[0]);
            return;
        }
        // The number and a newline; end of file first means the server gave up.
        std::string number;
        char c;
        pollfd waitFor = {ready[0], POLLIN, 0};
        while (::poll(&waitFor, 1, 20000) > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(ready[0]);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
            return;
        }
        _pid = pid;
        _display = ":" + number;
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

// What a command prints on stdout ("" when it cannot run).
std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// The numbers after "NAME(CARDINAL) = " in xprop's answer.
std::vector<long> cardinals(const std::string& xprop) {
    std::vector<long> v;
    auto eq = xprop.find(" = ");
    if (eq == std::string::npos) return v;
    std::istringstream in(xprop.substr(eq + 3));
    std::string item;
    while (std::getline(in, item, ','))
        v.push_back(std::atol(item.c_str()));
    return v;
}

// JWM with a panel along the bottom of the screen, as a laptop's desktop has one.
class WindowManager {
public:
    WindowManager(const std::string& display, const std::string& dir) : _display(display) {
        std::string config = dir + "/jwmrc";
        writeText(config,
                  "<?xml version=\"1.0\"?>\n<JWM>\n"
                  "  <Tray x=\"0\" y=\"-1\" height=\"32\" autohide=\"off\"><Spacer/></Tray>\n"
                  "  <WindowStyle><Font>Sans-10</Font><Width>4</Width><Height>24</Height>"
                  "</WindowStyle>\n</JWM>\n");
        _pid = spawnQuietly({"jwm", "-display", display, "-f", config});
        if (_pid == 0) return;
        // Ready once it announces the work area beside its panel.
        for (int i = 0; i < 100 && workArea().size() < 4; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~WindowManager() {
        if (_pid > 0) {
            ::kill(_pid, SIGTERM);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    bool running() const { return _pid > 0 && workArea().size() >= 4; }
    // x, y, width, height of the desktop's usable area.
    std::vector<long> workArea() const {
        return cardinals(commandOutput("xprop -display " + _display + " -root _NET_WORKAREA"));
    }

private:
    std::string _display;
    pid_t _pid = 0;
};

struct Geometry {
    long x = 0, y = 0, width = 0, height = 0;       // the client area, on the screen
    long left = 0, right = 0, top = 0, bottom = 0;  // the window manager's frame around it
};

// The program's window as the X server places it, once it has stopped moving; false when
// no window named Orvanta shows within a few seconds.
bool findWindow(const std::string& display, Geometry& g) {
    Geometry last;
    int stable = 0;
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::string info = commandOutput("xwininfo -display " + display + " -name Orvanta");
        if (info.find("IsViewable") == std::string::npos) continue;
        auto number = [&](const char* label) {
            auto at = info.find(label);
            return at == std::string::npos ? -1 : std::atol(info.c_str() + at + std::strlen(label));
        };
        Geometry now;
        now.x = number("Absolute upper-left X:");
        now.y = number("Absolute upper-left Y:");
        now.width = number("Width:");
        now.height = number("Height:");
        auto extents = cardinals(
            commandOutput("xprop -display " + display + " -name Orvanta _NET_FRAME_EXTENTS"));
        if (extents.size() == 4) {
            now.left = extents[0];
            now.right = extents[1];
            now.top = extents[2];
            now.bottom = extents[3];
        }
        bool same = now.x == last.x && now.y == last.y && now.width == last.width &&
                    now.height == last.height && now.top == last.top;
        stable = same ? stable + 1 : 0;
        last = now;
        if (stable >= 3) {
            g = now;
            return true;
        }
    }
    return false;
}

// A picture the program wrote, as RGBA bytes (opaque, so premultiplied or not is the same).
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
};

bool readPicture(const std::string& path, Picture& p) {
    lace::RefPtr<lace::Image> image = lace::adopt(new lace::Image());
    if (!image->initWithImageFile(path)) return false;
    p.width = image->getWidth();
    p.height = image->getHeight();
    p.rgba.assign(image->getData(), image->getData() + image->getDataLen());
    return true;
}

bool isBar(const unsigned char* px) {
    return px[0] == lace::GLViewSDL::kBarRed && px[1] == lace::GLViewSDL::kBarGreen &&
           px[2] == lace::GLViewSDL::kBarBlue;
}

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
        std::string source;  // "" for a finger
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
            touches.push_back({row["op"].text, int(row["id"].number), row["x"].number,
                               row["y"].number, row["source"].text});
        } else if (row["kind"].text == "log") {
            if (row["text"].text == "orvanta: entered the background")
                backgroundFrame = long(row["frame"].number);
            if (row["text"].text == "orvanta: back in the foreground")
                foregroundFrame = long(row["frame"].number);
        }
    }
    // Each touch once, at its window pixel: scene = origin + (X, 480 - Y) / s with one
    // uniform scale (the game's fit of its design; s = 1 and no offset without the game).
    // The mouse's touch says so; a finger's says nothing more.
    struct Want {
        const char* op;
        int id;
        double X, Y;
        const char* source;
    } want[] = {{"touch.began", 0, 10, 20, "mouse"},   {"touch.moved", 0, 30, 40, "mouse"},
                {"touch.ended", 0, 30, 40, "mouse"},   {"touch.began", 0, 100, 200, ""},
                {"touch.began", 1, 150, 250, ""},      {"touch.moved", 0, 110, 210, ""},
                {"touch.ended", 0, 110, 210, ""},      {"touch.ended", 1, 150, 250, ""}};
    ASSERT_EQ(touches.size(), std::size(want));
    double s = (want[3].X - want[0].X) / (touches[3].x - touches[0].x);
    double ox = touches[0].x - want[0].X / s, oy = touches[0].y - (480 - want[0].Y) / s;
    for (size_t i = 0; i < touches.size(); ++i) {
        EXPECT_EQ(touches[i].op, want[i].op) << i;
        EXPECT_EQ(touches[i].id, want[i].id) << i;
        EXPECT_EQ(touches[i].source, want[i].source) << i;
        EXPECT_NEAR(touches[i].x, ox + want[i].X / s, 1e-3) << i;
        EXPECT_NEAR(touches[i].y, oy + (480 - want[i].Y) / s, 1e-3) << i;
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"down", "up", "down", "up"}));
    EXPECT_GE(backgroundFrame, 0);
    EXPECT_EQ(foregroundFrame, backgroundFrame);  // no frame ran while minimised
    EXPECT_TRUE(exists(dir + "/window.png"));
}

TEST(Desktop, DefaultWindowFitsTheUsableAreaWithItsTitleBar) {
    for (int screen : {768, 1080}) {
        const std::string size = screen == 768 ? "1366x768x24" : "1920x1080x24";
        SCOPED_TRACE(size);
        Xvfb x(size);
        ASSERT_FALSE(x.display().empty()) << "cannot start Xvfb (scripts/install-deps.sh)";
        std::string dir = freshDir("desktop-fit-" + std::to_string(screen));
        freshDir("desktop-fit-" + std::to_string(screen) + "/assets");
        WindowManager wm(x.display(), dir);
        ASSERT_TRUE(wm.running()) << "cannot start JWM (scripts/install-deps.sh installs it)";
        RunResult r;
        std::thread program([&] {
            r = runProgram(ORVANTA_BIN,
                           {"--assets", "assets", "--data-dir", "data", "--storage-dir", "storage",
                            "--trace", "trace.jsonl", "--seconds", "3"},
                           {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy"}, 120, dir);
        });
        Geometry g;
        bool found = findWindow(x.display(), g);
        std::vector<long> area = wm.workArea();
        // The window's icon: its width and height lead the property.
        std::vector<long> icon = cardinals(
            commandOutput("xprop -display " + x.display() +
                          " -name Orvanta -f _NET_WM_ICON 32c _NET_WM_ICON | head -c 60"));
        program.join();
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_TRUE(found) << "no window named Orvanta";
        ASSERT_GE(area.size(), 4u);
        const long ax = area[0], ay = area[1], aw = area[2], ah = area[3];
        EXPECT_EQ(ah, screen - 32);  // the panel is not usable
        EXPECT_GT(g.top, 0);         // the title bar is there
        ASSERT_GE(icon.size(), 2u) << "the window has no icon";
        EXPECT_EQ(icon[0], 256);
        EXPECT_EQ(icon[1], 256);
        // Inside the usable area with its title bar and borders.
        EXPECT_GE(g.x - g.left, ax);
        EXPECT_GE(g.y - g.top, ay);
        EXPECT_LE(g.x + g.width + g.right, ax + aw);
        EXPECT_LE(g.y + g.height + g.bottom, ay + ah);
        // 9:16, and one step of 9 x 16 more would not fit.
        EXPECT_EQ(g.width * 16, g.height * 9) << g.width << "x" << g.height;
        EXPECT_TRUE(g.height + 16 + g.top + g.bottom > ah || g.width + 9 + g.left + g.right > aw)
            << g.width << "x" << g.height;
        // The frame the game lays out for is the window's own size.
        bool frameLogged = false;
        for (const auto& line : lines(readText(dir + "/trace.jsonl"))) {
            Json row;
            ASSERT_TRUE(parseJson(line, row)) << line;
            const std::string& text = row["text"].text;
            if (text.rfind("GLViewSDL: window ", 0) != 0 || text.find("frame") == std::string::npos)
                continue;
            EXPECT_NE(
                text.find("frame " + std::to_string(g.width) + "x" + std::to_string(g.height)),
                std::string::npos)
                << text;
            frameLogged = true;
        }
        EXPECT_TRUE(frameLogged);
    }
}

// The menu's sound button, canvas (174, 200) pinned to the bottom, on a 270x480 frame: the
// canvas is 768 wide there and the button 200 units above the frame's bottom, so it is drawn
// at frame pixel (174 s, 480 - 200 s) with s = 270 / 768; in the scene at (302, 200).
TEST(Desktop, ResizedAndFullscreenWindowShowsTheWholeFrameAndClicksLandThroughTheLetterbox) {
    const double frameW = 270, frameH = 480, s = frameW / 768;
    const double buttonX = 174 * s, buttonY = frameH - 200 * s;
    Xvfb x("1366x768x24");
    ASSERT_FALSE(x.display().empty()) << "cannot start Xvfb (scripts/install-deps.sh)";
    std::string dir = freshDir("desktop-letterbox");
    WindowManager wm(x.display(), dir);
    ASSERT_TRUE(wm.running()) << "cannot start JWM (scripts/install-deps.sh installs it)";

    struct Shape {
        const char* name;
        int width, height;  // the window's drawable; fullscreen is the screen
        const char* change;
    } shapes[] = {
        {"wide", 640, 360, "sdl resize 640 360"},     {"tall", 300, 700, "sdl resize 300 700"},
        {"square", 500, 500, "sdl resize 500 500"},   {"fullscreen", 1366, 768, "sdl key F11"},
        {"windowed", 500, 500, "sdl key Alt+Return"},
    };
    // The frame as large as fits, in whole pixels, centred (the left and top bars take the
    // smaller half of an odd pixel).
    struct Box {
        double x, y, width, height;
        double scaleX() const { return width / 270; }
        double scaleY() const { return height / 480; }
    };
    auto boxOf = [&](const Shape& shape) {
        double scale = std::min(shape.width / frameW, shape.height / frameH);
        double w = shape.width, h = shape.height;
        if (shape.width / frameW > scale)
            w = std::round(frameW * scale);
        else
            h = std::round(frameH * scale);
        return Box{std::floor((shape.width - w) / 2), std::floor((shape.height - h) / 2), w, h};
    };
    // Loading screen, then the menu's buttons come in; then per shape the change, a shot of
    // the window and of the frame, a click on a bar and one on the sound button.
    std::ostringstream script;
    script << "wait 3.3\n";
    for (const auto& shape : shapes) {
        Box b = boxOf(shape);
        int px = static_cast<int>(b.x + buttonX * b.scaleX());
        int py = static_cast<int>(b.y + buttonY * b.scaleY());
        bool barsAside = b.x > b.y;
        int bx = barsAside ? static_cast<int>(b.x / 2) : shape.width / 2;
        int by = barsAside ? shape.height / 2 : static_cast<int>(b.y / 2);
        script << shape.change << "\nwait 0.5\n"
               << "sdl shot window-" << shape.name << ".png\n"
               << "shot frame-" << shape.name << ".png\n"
               << "sdl mouse down " << bx << " " << by << "\nsdl mouse up " << bx << " " << by
               << "\nwait 0.2\n"
               << "sdl mouse down " << px << " " << py << "\nsdl mouse up " << px << " " << py
               << "\nwait 0.3\n";
    }
    writeText(dir + "/script.txt", script.str());
    RunResult r =
        runProgram(ORVANTA_BIN,
                   {"--frame", "270x480", "--assets", ORVANTA_RESOURCES_DIR, "--data-dir", "data",
                    "--storage-dir", "storage", "--trace", "trace.jsonl", "--script", "script.txt"},
                   {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy"}, 120, dir);
    ASSERT_EQ(r.status, 0) << r.err;

    // One press per shape, each on the button; none from the bars.
    std::vector<Json> began;
    std::vector<bool> music;
    for (const auto& line : lines(readText(dir + "/trace.jsonl"))) {
        Json row;
        ASSERT_TRUE(parseJson(line, row)) << line;
        if (row["kind"].text == "input" && row["op"].text == "touch.began") began.push_back(row);
        if (row["kind"].text == "setting" && row["key"].text == "game_music")
            music.push_back(row["value"].boolean);
    }
    ASSERT_EQ(began.size(), std::size(shapes));
    for (const auto& row : began) {
        EXPECT_NEAR(row["x"].number, 302, 4);
        EXPECT_NEAR(row["y"].number, 200, 4);
    }
    EXPECT_EQ(music, (std::vector<bool>{false, true, false, true, false}));

    // Each window shows the whole frame, as large as fits and centred, and bars elsewhere.
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        Picture window, frame;
        ASSERT_TRUE(readPicture(dir + "/window-" + shape.name + ".png", window));
        ASSERT_TRUE(readPicture(dir + "/frame-" + shape.name + ".png", frame));
        ASSERT_EQ(window.width, shape.width);
        ASSERT_EQ(window.height, shape.height);
        ASSERT_EQ(frame.width, 270);
        ASSERT_EQ(frame.height, 480);
        Box b = boxOf(shape);
        long barPixels = 0, wrongBars = 0;
        for (int y = 0; y < window.height; y += 3) {
            for (int x = 0; x < window.width; x += 3) {
                bool outside = x < b.x || x >= b.x + b.width || y < b.y || y >= b.y + b.height;
                if (!outside) continue;
                ++barPixels;
                if (!isBar(window.at(x, y))) ++wrongBars;
            }
        }
        EXPECT_GT(barPixels, 100);  // no shape here is the frame's own
        EXPECT_EQ(wrongBars, 0);
        // Inside the box, the frame scaled as GL scales it: each window pixel against the
        // frame sampled bilinearly where that pixel's centre falls.
        double difference = 0;
        int samples = 0, unlike = 0;
        for (int wy = static_cast<int>(b.y) + 2; wy < b.y + b.height - 2; wy += 7) {
            for (int wx = static_cast<int>(b.x) + 2; wx < b.x + b.width - 2; wx += 7) {
                double u = (wx + 0.5 - b.x) / b.scaleX() - 0.5;
                double v = (wy + 0.5 - b.y) / b.scaleY() - 0.5;
                int u0 = std::clamp(static_cast<int>(std::floor(u)), 0, 268);
                int v0 = std::clamp(static_cast<int>(std::floor(v)), 0, 478);
                double fu = std::clamp(u - u0, 0.0, 1.0), fv = std::clamp(v - v0, 0.0, 1.0);
                int d = 0;
                for (int c = 0; c < 3; ++c) {
                    double want =
                        (frame.at(u0, v0)[c] * (1 - fu) + frame.at(u0 + 1, v0)[c] * fu) * (1 - fv) +
                        (frame.at(u0, v0 + 1)[c] * (1 - fu) + frame.at(u0 + 1, v0 + 1)[c] * fu) *
                            fv;
                    d += static_cast<int>(std::abs(window.at(wx, wy)[c] - want));
                }
                difference += d;
                unlike += d > 60 ? 1 : 0;
                ++samples;
            }
        }
        EXPECT_LT(difference / samples, 8) << "the window does not show the frame";
        EXPECT_LT(unlike, samples / 50);
    }
}

// ALSA asked for a device that is not there prints its own lines straight to stderr: they
// go to the log at debug level; the terminal shows the game's one line about it.
TEST(Desktop, TheSoundLibrarysOwnMessagesStayOffTheTerminal) {
    Xvfb x;
    ASSERT_FALSE(x.display().empty()) << "cannot start Xvfb (scripts/install-deps.sh installs it)";
    std::string dir = freshDir("desktop-quiet");
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "quiet");
        std::vector<std::string> args = {
            "--frame",       "270x480", "--assets", ORVANTA_RESOURCES_DIR, "--data-dir", "data",
            "--storage-dir", "storage", "--trace",  "trace.jsonl",         "--frames",   "5"};
        if (verbose) args.push_back("--verbose");
        RunResult r = runProgram(
            ORVANTA_BIN, args,
            {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=alsa", "AUDIODEV=orvanta-no-such-device"},
            120, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        long libraryLines = 0;
        for (const auto& line : lines(readText(dir + "/trace.jsonl"))) {
            Json row;
            ASSERT_TRUE(parseJson(line, row)) << line;
            if (row["kind"].text == "log" && row["text"].text.rfind("audio device: ALSA", 0) == 0) {
                EXPECT_EQ(row["level"].text, "debug") << line;
                ++libraryLines;
            }
        }
        EXPECT_GE(libraryLines, 1);
        std::vector<std::string> terminal = lines(r.err);
        if (!verbose) {
            ASSERT_EQ(terminal.size(), 1u) << r.err;
            EXPECT_EQ(terminal[0].rfind("AudioEngine: no audio device (", 0), 0u) << r.err;
        } else {
            EXPECT_NE(r.err.find("audio device: ALSA"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("orvanta: 5 frame(s) run"), std::string::npos) << r.err;
        }
    }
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

// The booth in a real window, with GStreamer's test picture standing in for the webcam: its
// live picture behind the couple before the shutter, the same picture in the photo after,
// as the window shows them. The run goes at the window's own pace, in real time.
TEST(Desktop, TheBoothShowsTheWebcamAndItsShutterTakesThePictureInTheWindow) {
    if (!ORVANTA_WEBCAM_SUPPORTED) GTEST_SKIP() << "built without GStreamer";
    Xvfb x;
    ASSERT_FALSE(x.display().empty()) << "cannot start Xvfb (scripts/install-deps.sh installs it)";
    const std::string dir = freshDir("desktop-webcam");
    // A finished wedding first, so that the church is open.
    RunResult r = runProgram(ORVANTA_BIN,
                             {"--headless", "--frame", "216x384", "--autoplay", "--data-dir",
                              "data", "--storage-dir", "storage"},
                             {}, 120, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string script = boothScript("360x640", dir + "/tour", "sdl shot", "2");
    ASSERT_FALSE(script.empty());
    writeText(dir + "/booth.txt", script);
    r = runProgram(ORVANTA_BIN,
                   {"--frame", "360x640", "--camera-device", "test", "--data-dir", "data",
                    "--storage-dir", "storage", "--trace", "trace.jsonl", "--script",
                    "booth.txt", "--screenshot-dir", "shots"},
                   {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy", "TMPDIR=" + dir}, 120, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string trace = readText(dir + "/trace.jsonl");
    EXPECT_NE(trace.find("host: camera: the webcam test shows its live picture (640x480)"),
              std::string::npos);
    EXPECT_NE(trace.find("webcam-1.jpg"), std::string::npos);
    for (const char* name : {"booth.png", "photo.png"}) {
        SCOPED_TRACE(name);
        Picture shot;
        ASSERT_TRUE(readPicture(dir + "/shots/" + name, shot));
        EXPECT_EQ(barHues(shot.width, shot.height, [&](int px, int py) { return shot.at(px, py); }),
                  "magenta green cyan");
    }
}

// A second launch from the desktop while a run holds the data folder: the player, who has
// no terminal to read, is told in a message box; the terminal gets the line as before.
TEST(Desktop, ASecondLaunchSaysWhyInAMessageBox) {
    Xvfb x;
    ASSERT_FALSE(x.display().empty()) << "cannot start Xvfb (scripts/install-deps.sh installs it)";
    std::string dir = freshDir("desktop_second_launch");
    Started first = startProgram(
        ORVANTA_BIN, {"--headless", "--seconds", "10000000", "--data-dir", "data", "--trace", "t.jsonl"},
        {}, dir);
    ASSERT_GT(first.pid, 0) << first.error;
    bool running = false;
    for (int i = 0; i < 3000 && !running; ++i) {
        running = readText(dir + "/t.jsonl").find("\"frame\":") != std::string::npos;
        if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(running);
    Started second = startProgram(ORVANTA_BIN, {"--data-dir", "data", "--storage-dir", "storage"},
                                  {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy"}, dir);
    ASSERT_GT(second.pid, 0) << second.error;
    bool shown = false;
    for (int i = 0; i < 200 && !shown; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        shown = commandOutput("xwininfo -display " + x.display() +
                              " -name 'Orvanta is already running'")
                    .find("IsViewable") != std::string::npos;
    }
    // The box waits for the player: closed from outside here.
    ::kill(second.pid, SIGKILL);
    RunResult r = finishProgram(second, 30);
    ::kill(first.pid, SIGTERM);
    finishProgram(first, 60);
    EXPECT_TRUE(shown) << "no message box";
    EXPECT_NE(r.err.find("data folder 'data' is in use by another orvanta run"), std::string::npos)
        << r.err;
}
