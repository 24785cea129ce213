// The orvanta program: a window, or --headless on EGL, driven by the same options. The
// window and everything under it (SDL, the display and sound servers' libraries) is a
// library loaded only when a window is asked for: a headless run maps no window system.
// Exit status: 0 success, 1 cannot run (no GL, assets missing, an unwritable folder,
// a shot or dump not written), 2 bad usage or a bad script line, 3 a monkey finding,
// 128 + N stopped by signal N (SIGTERM, SIGINT).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "UserPlaces.h"
#include "desktop/bridges/DesktopBridges.h"
#include "desktop/bridges/Webcam.h"
#include "lace/lace.h"
#include "lace/view/GLViewHeadless.h"
#include "lace/view/WindowSystem.h"
#include "runner/Folders.h"
#include "runner/Monkey.h"
#include "runner/Options.h"
#include "runner/Runner.h"
#include "runner/Script.h"
#include "runner/Signals.h"

using namespace orvanta;

// Defined by the game through LACE_APPLICATION_MAIN when it is linked in.
#pragma weak laceCreateApplication

namespace {

constexpr int64_t kHeadlessEpochMs = 1767225600000LL;
// The desktop's name for the program: its desktop entry, AppStream id and window class.
constexpr const char* kAppId = "org.orvanta.orvanta";

// Messages carry names from the command line and from scripts: made safe for the terminal.
int usageError(const std::string& message) {
    std::fprintf(stderr, "%s\n", lace::terminalSafe(message).c_str());
    return 2;
}

int runError(const std::string& message) {
    std::fprintf(stderr, "orvanta: %s\n", lace::terminalSafe(message).c_str());
    return 1;
}

std::string executableDir() {
    std::vector<char> buf(4096);
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return ".";
    std::string path(buf.data(), static_cast<size_t>(n));
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The asset pack beside the program: installed (<prefix>/share/orvanta) or in the build
// tree (<build>/Resources); "" when neither is there.
std::string defaultAssetsDir() {
    const std::string exe = executableDir();
    for (const char* dir : {"/../share/orvanta", "/../Resources"}) {
        std::string path = exe + dir;
        if (!isDirectory(path)) continue;
        char resolved[PATH_MAX];
        return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
    }
    return "";
}

// The program's icon, installed or in the build tree; null when neither is there.
lace::Image* loadIcon() {
    const std::string exe = executableDir();
    for (const char* dir : {"/../share/icons/hicolor", "/../icons/hicolor"}) {
        std::string path = exe + dir + "/256x256/apps/orvanta.png";
        if (::access(path.c_str(), R_OK) == 0) return lace::Image::createWithImageFile(path);
    }
    return nullptr;
}

// Window events become queued input for the next frame; a picture dropped on the window
// is what the game's camera takes.
class WindowBridge : public lace::WindowInput {
public:
    explicit WindowBridge(Runner& runner) : _runner(runner) {}
    void onTouch(lace::TouchPhase phase, int id, const lace::Vec2& pixels,
                 lace::TouchSource source) override {
        _runner.touch(phase, id, _runner.screenToScene(pixels), source);
    }
    void onKeyBack(bool pressed) override { _runner.key(pressed); }
    void onBackground() override { _runner.enterBackground(); }
    void onForeground() override { _runner.enterForeground(); }
    void onQuit() override { _runner.requestStop(); }
    void onFileDrop(const std::string& path) override {
        if (!setDesktopCameraPicture(path))
            lace::log("orvanta: a dropped file has no use: %s", path.c_str());
    }

private:
    Runner& _runner;
};

std::string joined(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words)
        s += (s.empty() ? "" : " ") + w;
    return s;
}

// The player's language: --lang, else what the environment says, as gettext reads it.
// A --lang the pack has no catalogue for is an error (with the codes it has).
std::string preferLanguage(const Options& o) {
    lace::Catalogue& catalogue = lace::Catalogue::getInstance();
    if (!o.lang.empty()) {
        const std::vector<std::string> codes = catalogue.availableLanguages();
        if (std::find(codes.begin(), codes.end(), o.lang) == codes.end())
            return "--lang '" + o.lang + "' is not a language of this game (" + joined(codes) + ")";
        catalogue.prefer({o.lang}, "--lang " + o.lang);
        return "";
    }
    lace::Wishes w = lace::wishesFromEnvironment([](const char* name) { return ::getenv(name); });
    catalogue.prefer(std::move(w.names), w.because.empty() ? "nothing set" : w.because);
    return "";
}

// The webcam the booth shows (source "" for none) and how --help names it: the one
// --camera-device names, else in the window the first webcam found; a headless run, which
// must be the same run every time, has one only when asked.
struct WebcamChoice {
    std::string source, shown;
};
WebcamChoice chooseWebcam(const Options& o) {
    const char* without = "the booth takes a dropped picture or the studio backdrop";
    WebcamChoice choice;
    if (o.cameraDevice) {
        if (*o.cameraDevice == "none") return {"", std::string("none (--camera-device): ") + without};
        choice.source = *o.cameraDevice;
        choice.shown = choice.source +
                       (choice.source == Webcam::kTestSource ? ", GStreamer's test picture" : "") +
                       " (--camera-device)";
    } else if (o.headless) {
        return {"", std::string("none (headless, without --camera-device): ") + without};
    } else {
        const std::vector<Webcam::Device> devices = Webcam::captureDevices();
        if (devices.empty()) return {"", std::string("none found: ") + without};
        choice.source = devices[0].path;
        choice.shown = devices[0].path + " (" + devices[0].name + ", the first webcam found)";
    }
    if (!Webcam::isSupported())
        return {"", choice.shown + ", but this build has no webcam support (made without "
                                   "GStreamer): " + without};
    return choice;
}

// The options, then what the defaults are on this machine now.
void printHelp(const Options& o) {
    std::fputs(usageText(), stdout);
    const UserPlaces places = findUserPlaces();
    const std::string assets = defaultAssetsDir();
    auto shown = [](const std::string& dir, const char* unset) {
        return dir.empty() ? std::string(unset) : dir;
    };
    std::printf(
        "\nFolders in use without the options:\n"
        "  progress and cached pictures  %s\n"
        "  saved pictures                %s (album copies in Orvanta/, favorites in "
        "Orvanta/fav/)\n"
        "  assets                        %s\n",
        shown(places.data, "none: HOME is not set").c_str(),
        shown(places.storage, "none: HOME is not set").c_str(),
        shown(assets, "none beside the program").c_str());
    lace::FileUtils::getInstance()->setResourceRoot(o.assetsDir.empty() ? assets : o.assetsDir);
    const std::string refused = preferLanguage(o);
    lace::Catalogue& catalogue = lace::Catalogue::getInstance();
    std::printf("\nLanguage in use:  %s (%s)\n  the game has:    %s\n",
                refused.empty() ? catalogue.language().c_str() : "none",
                refused.empty() ? catalogue.because().c_str() : refused.c_str(),
                joined(catalogue.availableLanguages()).c_str());
    std::printf("\nCamera in use:    %s\n", chooseWebcam(o).shown.c_str());
}

lace::Application* createApplication() {
    if (laceCreateApplication) return laceCreateApplication();
    // No game linked in (or it names no application yet): the base application, which
    // leaves the host's empty scene running.
    return new lace::Application();
}

// A status to end with at once, or nothing to go on.
using Stop = std::optional<int>;

// The script, read and checked before anything starts.
Stop loadScript(const Options& o, lace::WindowSystem* windows, std::vector<Command>& script,
                const Command*& firstCanvas) {
    if (!o.script.empty()) {
        std::string text, why;
        if (!readScriptFile(o.script, &text, &why))
            return usageError("orvanta: cannot read script '" + o.script + "': " + why);
        ScriptResult s = parseScript(text);
        if (!s.ok) return usageError("orvanta: " + s.error);
        script = std::move(s.commands);
    }
    firstCanvas = nullptr;
    for (const Command& c : script) {
        if (o.headless && c.kind >= Command::Kind::SDL_MOUSE)
            return usageError("orvanta: script line " + std::to_string(c.line) +
                              ": needs the desktop window, not --headless: " + c.text);
        if (c.kind == Command::Kind::SDL_KEY && !windows->isKeyName(c.name))
            return usageError("orvanta: script line " + std::to_string(c.line) +
                              ": no key named '" + c.name + "': " + c.text);
        if (!firstCanvas && (c.a.canvas || c.b.canvas)) firstCanvas = &c;
    }
    return std::nullopt;
}

// What the run asks of the game that this build of it may not offer.
Stop checkGameOffers(const Options& o, lace::Application& app, const Command* firstCanvas) {
    if (firstCanvas && !app.supportsCanvasPoints())
        return usageError("orvanta: script line " + std::to_string(firstCanvas->line) +
                          ": canvas points need the game's screen adaptation, not available "
                          "yet: " +
                          firstCanvas->text);
    if (!o.cameraImage.empty()) {
        if (::access(o.cameraImage.c_str(), R_OK) != 0)
            return runError("cannot read camera image '" + o.cameraImage + "'");
        if (!setDesktopCameraPicture(o.cameraImage))
            return usageError(
                "orvanta: --camera-image is not available yet (no camera in this "
                "build of the game)");
    }
    const bool asked = o.cameraDevice && *o.cameraDevice != "none";
    if (asked && !Webcam::isSupported())
        return usageError(
            "orvanta: --camera-device needs the webcam support this build was made without "
            "(GStreamer's development files, libgstreamer-plugins-base1.0-dev)");
    if (asked && *o.cameraDevice != Webcam::kTestSource &&
        ::access(o.cameraDevice->c_str(), F_OK) != 0)
        return runError("no camera device '" + *o.cameraDevice + "'");
    const WebcamChoice webcam = chooseWebcam(o);
    if (!webcam.source.empty() && !setDesktopWebcam(webcam.source) && asked)
        return usageError(
            "orvanta: --camera-device is not available yet (no camera in this build of the "
            "game)");
    return std::nullopt;
}

// The autoplay or the monkey, when asked for; monkey is set when it is the host's own.
Stop makeDriver(const Options& o, lace::Application& app,
                std::unique_ptr<lace::FrameDriver>& driver, Monkey*& monkey) {
    monkey = nullptr;
    if (o.autoplay) {
        driver.reset(app.createAutoplay());
        if (!driver)
            return usageError("orvanta: --autoplay is not available yet (the game offers none)");
    } else if (o.monkey) {
        driver.reset(app.createMonkey(*o.monkey, o.seed));
        if (!driver) driver.reset(monkey = new Monkey(*o.monkey, o.seed));
    }
    return std::nullopt;
}

// The run's clock, random numbers and trace.
Stop startClockAndTrace(const Options& o) {
    lace::Random::seed(o.seed);
    if (o.headless || o.epochMs) {
        lace::Clock::useVirtualClock(o.epochMs ? *o.epochMs : kHeadlessEpochMs);
    } else {
        lace::Clock::useSystemClock();
    }
    if (!o.trace.empty()) {
        // Its folder is made as the other output folders are.
        std::string why;
        auto slash = o.trace.rfind('/');
        if (slash != std::string::npos && slash > 0 &&
            !makeDirectories(o.trace.substr(0, slash), &why))
            return runError("cannot write trace file '" + o.trace + "': " + why);
        if (!lace::Trace::open(o.trace))
            return runError("cannot write trace file '" + o.trace + "'");
    }
    return std::nullopt;
}

// The assets, data and storage folders, checked and handed to the engine.
Stop setUpFolders(const Options& o, lace::WindowSystem* windows) {
    std::string assets = o.assetsDir.empty() ? defaultAssetsDir() : o.assetsDir;
    if (assets.empty())
        return runError("no assets beside the program (" + executableDir() +
                        "/../share/orvanta or ../Resources); build them or pass --assets DIR");
    if (!isDirectory(assets)) return runError("assets folder '" + assets + "' not found");
    // Never the current folder by accident: without HOME there is no per-user place.
    const UserPlaces places = findUserPlaces();
    std::string dataDir = o.dataDir.empty() ? places.data : o.dataDir;
    std::string storageDir = o.storageDir.empty() ? places.storage : o.storageDir;
    if (dataDir.empty())
        return runError(
            "HOME is not set, so there is no folder for the game's progress; set HOME or "
            "XDG_DATA_HOME, or pass --data-dir DIR");
    if (storageDir.empty())
        return runError(
            "HOME is not set, so there is no Pictures folder for saved pictures; set HOME or "
            "XDG_PICTURES_DIR, or pass --storage-dir DIR");
    std::string why;
    if (!makeDirectories(dataDir, &why) || ::access(dataDir.c_str(), W_OK) != 0)
        return runError("data folder '" + dataDir + "' is not writable" +
                        (why.empty() ? "" : ": " + why));
    if (!makeDirectories(storageDir, &why) || ::access(storageDir.c_str(), W_OK) != 0)
        return runError("storage folder '" + storageDir + "' is not writable" +
                        (why.empty() ? "" : ": " + why));
    if (!lockDataFolder(dataDir, &why)) {
        const int status = runError(why);
        // Started from the desktop's menu there is no terminal to read: the window's run
        // says it where the player looks, too, and ends once the box is closed.
        if (windows)
            windows->showError("Orvanta is already running",
                               "Orvanta is already open. " + lace::terminalSafe(why));
        return status;
    }
    auto* files = lace::FileUtils::getInstance();
    files->setResourceRoot(assets);
    if (!files->setWritablePath(dataDir))
        return runError("data folder '" + dataDir + "' is not writable");
    files->setStorageRoot(storageDir);
    sweepStaleTempFiles(dataDir, storageDir);
    return std::nullopt;
}

// The headless view or the window (then also window), made the director's. A --frame of a
// shape the game does not lay itself out for is its screen: the game draws the nearest
// shape it supports, letterboxed (screen is then set).
Stop openView(const Options& o, lace::WindowSystem* windows, const lace::Application& app,
              lace::RefPtr<lace::GLView>& view, lace::WindowView*& window, lace::Size& screen) {
    window = nullptr;
    screen = lace::Size();
    lace::Size frame;
    if (o.headless || o.frameWidth) {
        const lace::Size asked(static_cast<float>(o.frameWidth ? o.frameWidth : 1080),
                               static_cast<float>(o.frameHeight ? o.frameHeight : 1920));
        frame = lace::nearestFrame(asked, app.frameShapes());
        if (frame.width != asked.width || frame.height != asked.height) {
            screen = asked;
            lace::log("orvanta: the %dx%d screen shows the game's nearest frame, %dx%d, "
                      "letterboxed",
                      static_cast<int>(asked.width), static_cast<int>(asked.height),
                      static_cast<int>(frame.width), static_cast<int>(frame.height));
        }
    }
    if (o.headless) {
        view = lace::GLViewHeadless::create(static_cast<int>(frame.width),
                                            static_cast<int>(frame.height));
        if (!view) return runError("cannot start GL ES 2 headless (EGL); see the log above");
    } else {
        // The window class ties the window to the desktop entry (a user's own choice wins).
        ::setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);
        ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);
        // No --frame: the largest default frame that fits this display.
        window = windows->createWindow("Orvanta", static_cast<int>(frame.width),
                                       static_cast<int>(frame.height), screen);
        view = window;
        if (!view) return runError("cannot open a GL ES 2 window; try --headless");
        if (lace::Image* icon = loadIcon()) window->setIcon(*icon);
    }
    lace::Director::getInstance()->setOpenGLView(view.get());
    return std::nullopt;
}

// A window presents and reads its events after each frame, at 60 frames a second, and
// plays the script's window-only lines through SDL's own queue.
void connectWindow(Runner& runner, lace::WindowView* window, WindowBridge& bridge,
                   const std::string& screenshotDir) {
    runner.afterFrame = [window, &bridge, next = std::chrono::steady_clock::now()]() mutable {
        window->present();
        window->pollEvents(bridge);
        next += std::chrono::microseconds(16667);
        auto now = std::chrono::steady_clock::now();
        if (next > now)
            std::this_thread::sleep_until(next);
        else
            next = now;
    };
    runner.platformCommand = [&runner, window, &bridge, screenshotDir](const Command& c,
                                                                       std::string* error) {
        auto phase = c.name == "down"   ? lace::TouchPhase::BEGAN
                     : c.name == "move" ? lace::TouchPhase::MOVED
                                        : lace::TouchPhase::ENDED;
        lace::Vec2 at(c.a.x, c.a.y);
        switch (c.kind) {
            case Command::Kind::SDL_MOUSE:
                window->pushMouse(phase, at);
                break;
            case Command::Kind::SDL_FINGER:
                window->pushFinger(phase, c.id, at);
                break;
            case Command::Kind::SDL_MINIMIZE:
                window->pushMinimize(true);
                break;
            case Command::Kind::SDL_RESTORE:
                window->pushMinimize(false);
                break;
            case Command::Kind::SDL_RESIZE:
                window->pushResize(static_cast<int>(c.a.x), static_cast<int>(c.a.y));
                break;
            case Command::Kind::SDL_SHOT: {
                // What the window shows after the last frame; no frame is stepped for it.
                std::string why;
                std::string path = screenshotDir + "/" + c.name;
                lace::RefPtr<lace::Image> image = lace::adopt(new lace::Image());
                if (!makeDirectories(screenshotDir, &why)) {
                    if (error) *error = why;
                    return false;
                }
                if (!window->readWindowPixels(image.get()) || !image->saveToFile(path, true)) {
                    if (error) *error = "cannot write '" + path + "'";
                    return false;
                }
                return true;
            }
            case Command::Kind::SDL_KEY:
                if (!window->pushKey(c.name)) {
                    if (error)
                        *error = "script line " + std::to_string(c.line) + ": no key named '" +
                                 c.name + "'";
                    return false;
                }
                break;
            default:
                if (error) *error = "script line " + std::to_string(c.line) + ": " + c.text;
                return false;
        }
        window->pollEvents(bridge);
        runner.stepFrame();
        return true;
    };
    window->pollEvents(bridge);
}

// A run with an end of its own (headless, a script, a length, a driver), not a player's.
bool isBounded(const Options& o, const lace::FrameDriver* driver) {
    return o.headless || !o.script.empty() || minimumFrames(o) > 0 || driver;
}

// Frames until the run is over: the driver is done, the script and the asked-for length
// have run, or (a window without either) the window is closed or the game quits.
int runFrames(const Options& o, Runner& runner, lace::FrameDriver* driver,
              lace::WindowView* window, WindowBridge& bridge, const std::vector<Command>& script) {
    long long atLeast = minimumFrames(o);
    bool bounded = isBounded(o, driver);
    if (driver) {
        // Until the driver is done; a minimised window waits for its restore.
        while (!runner.isStopped()) {
            if (runner.stepFrame()) continue;
            if (!window || !runner.isInBackground()) break;
            window->pollEvents(bridge, 100);
        }
        return driver->exitStatus();
    }
    if (bounded) {
        std::string error;
        int status = runner.runScript(script, &error);
        if (status != 0) {
            runError(error);
            return status;
        }
        runner.stepFrame();
        while (static_cast<long long>(runner.frameCount()) < atLeast && !runner.isStopped()) {
            if (runner.stepFrame()) continue;
            if (!window) break;  // headless in the background: nothing more can run
            window->pollEvents(bridge, 100);
        }
        return 0;
    }
    // Until the window is closed or the game quits.
    while (!runner.isStopped()) {
        if (!runner.stepFrame()) window->pollEvents(bridge, 100);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Before the window library starts: it installs no handlers of its own.
    installStopSignals();
    OptionsResult parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok) return usageError(parsed.error);
    const Options& o = parsed.options;
    // The terminal gets what a player should see; the log and the trace get every line.
    lace::Log::setTerminalLevel(o.verbose ? lace::LogLevel::DEBUG : lace::LogLevel::WARNING);
    if (o.help) {
        printHelp(o);
        return 0;
    }
    if (o.version) {
        std::printf("orvanta %s\n", ORVANTA_VERSION);
        return 0;
    }

    // The window's library, before the script: its key names are the window system's.
    lace::WindowSystem* windows = nullptr;
    if (!o.headless) {
        std::string why;
        windows = lace::WindowSystem::load(&why);
        if (!windows) return runError(why + "; try --headless");
    }
    // Everything the run will do is checked before anything starts.
    std::vector<Command> script;
    const Command* firstCanvas = nullptr;
    if (Stop stop = loadScript(o, windows, script, firstCanvas)) return *stop;
    std::unique_ptr<lace::Application> app(createApplication());
    if (Stop stop = checkGameOffers(o, *app, firstCanvas)) return *stop;
    std::unique_ptr<lace::FrameDriver> driver;
    Monkey* monkey = nullptr;
    if (Stop stop = makeDriver(o, *app, driver, monkey)) return *stop;

    if (Stop stop = startClockAndTrace(o)) return *stop;
    if (Stop stop = setUpFolders(o, windows)) return *stop;
    if (std::string refused = preferLanguage(o); !refused.empty())
        return usageError("orvanta: " + refused);
    if (windows)
        lace::AudioEngine::getInstance()->setMode(
            lace::AudioEngine::Mode::Desktop,
            [windows](std::string* error) { return windows->openSoundDevice(error); });
    else
        lace::AudioEngine::getInstance()->setMode(lace::AudioEngine::Mode::Headless);
    lace::RefPtr<lace::GLView> view;
    lace::WindowView* window = nullptr;
    RunConfig config;
    if (Stop stop = openView(o, windows, *app, view, window, config.screen)) return *stop;

    config.screenshotDir = o.screenshotDir;
    config.drawEveryFrame = o.drawEveryFrame || !o.headless;
    Runner runner(view.get(), app.get(), config);
    WindowBridge bridge(runner);
    // A script's `drop`, headless or in the window, is a file dropped on the window.
    runner.fileDropped = [&bridge](const std::string& path) { bridge.onFileDrop(path); };
    int status = 0;
    installDesktopBridges();
    // Such a run does the same in the same frame every time: a save is through before the
    // next frame (a player's window saves beside the frames).
    lace::Worker::setPaced(isBounded(o, driver.get()));
    if (!app->applicationDidFinishLaunching()) {
        status = runError("the game did not start");
    } else {
        auto* director = lace::Director::getInstance();
        if (!director->getRunningScene()) director->runWithScene(lace::Scene::create());
        if (window) connectWindow(runner, window, bridge, o.screenshotDir);
        runner.setDriver(driver.get());
        status = runFrames(o, runner, driver.get(), window, bridge, script);
    }

    if (int sig = stopSignal()) {
        lace::logWarning("orvanta: stopped by %s", stopSignalName(sig));
        status = 128 + sig;
    }
    lace::log("orvanta: %llu frame(s) run", static_cast<unsigned long long>(runner.frameCount()));
    const uint64_t madeBeforeTeardown = lace::Ref::lastSerial();
    view.reset();  // the director holds it until the end
    lace::shutdown();
    app.reset();
    if (monkey && status == 0) status = monkey->checkAfterTeardown(madeBeforeTeardown);
    if (!lace::Trace::close() && !o.trace.empty()) {
        int failed =
            runError("cannot write trace file '" + o.trace + "': " + lace::Trace::failed());
        if (status == 0) status = failed;
    }
    return status;
}
