// The web host: the game in a page. The page (shell.html, page.js) lays the canvas out,
// forwards its events and keeps the files; this side runs the same Runner as the
// desktop program, one browser frame at a time.
//
// Frames: the browser calls frame() before each repaint. The game runs at 60 steps a
// second whatever the display's rate: the time since the last call is owed, a step is
// taken while at least three quarters of one is owed (at most four a call, and a long
// stall is forgiven), and the scene is drawn once after the steps.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "lace/window/AudioBackendMixer.h"
#include "lace/audio/AudioBackendTrace.h"
#include "lace/lace.h"
#include "runner/Dump.h"
#include "runner/Runner.h"
#include "web/CameraHost_Web.h"
#include "web/GLViewWeb.h"
#include "web/SystemFunctionManager_Web.h"
#include "web/WebCamera.h"
#include "web/WebInput.h"
#include "web/WebPack.h"
#include "web/WebStorage.h"

extern "C" {
// The frame in device pixels that the page's layout gives the canvas, of the shape of the
// page's window as far as the game's frame shapes go (widest and tallest, width / height).
void web_page_frame_size(double widest, double tallest, int* width, int* height);
// Listens to the page's events (after the game exists).
void web_page_listen();
// The first frame is on the canvas: the page's loading screen goes.
void web_page_first_frame();
// The running scene changed; its first layer's class, for the page's timings.
void web_page_scene(const char* name);
// Whether the page's address asks for an option ("?trace"), and a number it gives
// ("?hold=30"), or -1.
int web_page_option(const char* name);
double web_page_number(const char* name);
// The player's languages as "WHERE=CODE,CODE,...", written into out (size bytes).
void web_page_languages(char* out, int size);
// The game has quit.
void web_page_quit();
}

namespace {

using orvanta::Runner;
using orvanta::web::GLViewWeb;
using orvanta::web::WebInput;
using orvanta::web::WebPack;
using orvanta::web::WebSound;
using orvanta::web::WebStorage;

constexpr double kStepMs = 1000.0 / 60;
constexpr int kMostStepsPerCall = 4;

class Bridge : public lace::WindowInput {
public:
    explicit Bridge(Runner& runner) : _runner(runner) {}
    void onTouch(lace::TouchPhase phase, int id, const lace::Vec2& pixels,
                 lace::TouchSource source) override {
        _runner.touch(phase, id, _runner.screenToScene(pixels), source);
    }
    void onKeyBack(bool pressed) override { _runner.key(pressed); }
    void onBackground() override {
        _runner.enterBackground();
        WebStorage::writeBackNow();
    }
    void onForeground() override { _runner.enterForeground(); }
    void onQuit() override { _runner.requestStop(); }

private:
    Runner& _runner;
};

struct Stats {
    long long draws = 0;
    long long steps = 0;
    double stepMs = 0;
    double drawMs = 0;
};

struct Host {
    std::unique_ptr<lace::Application> app;
    lace::RefPtr<GLViewWeb> view;
    std::unique_ptr<Runner> runner;
    std::unique_ptr<Bridge> bridge;
    std::unique_ptr<WebInput> input;
    WebPack pack;
    WebSound* sound = nullptr;  // the audio engine's backend
    double lastCall = 0;
    double owedMs = 0;
    // Frames stop at this count until released (the browser tests' still frames).
    long long holdAt = -1;
    bool drewFirst = false;
    bool quit = false;
    const lace::Scene* scene = nullptr;
    Stats stats;
};

Host* g_host = nullptr;

std::string firstLayerClass(const lace::Scene* scene) {
    const lace::Node* node = scene;
    if (!scene->getChildren().empty()) node = scene->getChildren().front();
    lace::NodeDescription d;
    node->describe(d);
    return d.get("class").asString();
}

bool held(const Host& h) {
    return h.holdAt >= 0 && static_cast<long long>(h.runner->frameCount()) >= h.holdAt;
}

void frame() {
    Host& h = *g_host;
    double now = emscripten_get_now();
    if (h.lastCall == 0) h.lastCall = now - kStepMs;
    h.owedMs = std::min(h.owedMs + (now - h.lastCall), kMostStepsPerCall * kStepMs);
    h.lastCall = now;
    if (h.runner->isStopped()) {
        if (!h.quit) {
            h.quit = true;
            lace::log("web: the game has quit after %llu frame(s)",
                      static_cast<unsigned long long>(h.runner->frameCount()));
            WebStorage::writeBackNow();
            emscripten_cancel_main_loop();
            web_page_quit();
        }
        return;
    }
    if (h.sound) h.sound->afterFrame();
    if (held(h)) {
        h.owedMs = 0;
        WebStorage::afterFrame();
        return;
    }
    int steps = 0;
    double t0 = emscripten_get_now();
    while (h.owedMs >= 0.75 * kStepMs && steps < kMostStepsPerCall && !held(h)) {
        if (!h.runner->stepFrame()) break;
        h.owedMs -= kStepMs;
        ++steps;
    }
    if (steps > 0 && !h.runner->isStopped()) {
        double t1 = emscripten_get_now();
        lace::Director::getInstance()->drawScene();
        double t2 = emscripten_get_now();
        h.stats.steps += steps;
        h.stats.draws += 1;
        h.stats.stepMs += t1 - t0;
        h.stats.drawMs += t2 - t1;
        if (!h.drewFirst) {
            h.drewFirst = true;
            web_page_first_frame();
        }
        if (const lace::Scene* scene = lace::Director::getInstance()->getRunningScene();
            scene && scene != h.scene) {
            h.scene = scene;
            web_page_scene(firstLayerClass(scene).c_str());
        }
    }
    WebStorage::afterFrame();
}

lace::Application* createApplication() {
    return laceCreateApplication();
}

// What the page says the player reads: its address's ?lang=, else navigator.languages.
void preferLanguages() {
    char buffer[1024] = {};
    web_page_languages(buffer, sizeof buffer);
    const std::string said(buffer);
    const size_t eq = said.find('=');
    std::vector<std::string> wishes;
    std::string rest = eq == std::string::npos ? "" : said.substr(eq + 1);
    for (size_t start = 0; start <= rest.size();) {
        size_t comma = rest.find(',', start);
        if (comma == std::string::npos) comma = rest.size();
        if (comma > start) wishes.push_back(rest.substr(start, comma - start));
        start = comma + 1;
    }
    lace::Catalogue::getInstance().prefer(std::move(wishes), said);
}

}  // namespace

int main() {
    auto* host = g_host = new Host();
    // "?hold=N": the frames stop after N, until the page lets them go (webHoldAt).
    host->holdAt = static_cast<long long>(web_page_number("hold"));
    lace::Random::seed(1);
    lace::Clock::useSystemClock();
    if (web_page_option("trace") && !lace::Trace::open("/tmp/trace.jsonl"))
        lace::log("web: cannot write the trace");

    auto* files = lace::FileUtils::getInstance();
    files->setResourceRoot("/assets");
    if (!files->setWritablePath(WebStorage::kDataDir)) lace::log("web: no data folder");
    files->setStorageRoot(WebStorage::kStorageDir);
    files->setArrivals(&host->pack);
    WebStorage::start();
    preferLanguages();
    std::string audioError;
    std::unique_ptr<lace::AudioBackend> mixer = lace::AudioBackendMixer::create(nullptr, &audioError);
    if (!mixer) {
        lace::logWarning("AudioEngine: no audio device (%s); sound is traced only",
                         audioError.c_str());
        mixer = std::make_unique<lace::AudioBackendTrace>(false);
    }
    auto sound = std::make_unique<WebSound>(std::move(mixer), host->pack);
    host->sound = sound.get();
    lace::AudioEngine::getInstance()->useBackend(std::move(sound));
    SystemFunctionManager::install(new orvanta::web::SystemFunctionManager_Web());
    // Before the game starts: the host gives the game its bridges.
    CameraHost::install(new orvanta::web::CameraHost_Web());

    host->app.reset(createApplication());
    int width = 0, height = 0;
    const lace::FrameShapes shapes = host->app->frameShapes();
    web_page_frame_size(shapes.widest, shapes.tallest, &width, &height);
    host->view = GLViewWeb::create("#canvas", width, height);
    if (!host->view) {
        std::fprintf(stderr, "orvanta: this browser has no WebGL 1\n");
        return 1;
    }
    lace::Director::getInstance()->setOpenGLView(host->view.get());

    orvanta::RunConfig config;
    config.drawEveryFrame = false;  // frame() draws once after its steps
    host->runner = std::make_unique<Runner>(host->view.get(), host->app.get(), config);
    host->bridge = std::make_unique<Bridge>(*host->runner);
    host->input = std::make_unique<WebInput>(*host->bridge);
    if (!host->app->applicationDidFinishLaunching()) {
        std::fprintf(stderr, "orvanta: the game did not start\n");
        return 1;
    }
    auto* director = lace::Director::getInstance();
    if (!director->getRunningScene()) director->runWithScene(lace::Scene::create());
    web_page_listen();
    lace::log("web: running on a %dx%d frame", width, height);
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}

// What the page calls.
extern "C" {

// kind: 0 a finger, 1 a mouse, 2 a pen (anything else is taken for a finger).
EMSCRIPTEN_KEEPALIVE void webOnPointer(int phase, int pointerId, float x, float y, int kind) {
    if (!g_host || !g_host->input) return;
    const auto pointer = kind == 1   ? orvanta::web::PointerKind::MOUSE
                         : kind == 2 ? orvanta::web::PointerKind::PEN
                                     : orvanta::web::PointerKind::TOUCH;
    g_host->input->pointer(static_cast<orvanta::web::PointerPhase>(phase), pointerId,
                           lace::Vec2(x, y), pointer);
}

EMSCRIPTEN_KEEPALIVE void webOnBackKey(int pressed) {
    if (g_host && g_host->input) g_host->input->backKey(pressed != 0);
}

EMSCRIPTEN_KEEPALIVE void webOnHistoryBack() {
    if (g_host && g_host->input) g_host->input->historyBack();
}

EMSCRIPTEN_KEEPALIVE void webOnVisibility(int hidden) {
    if (g_host && g_host->input) g_host->input->visibility(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void webOnPageHide() {
    WebStorage::writeBackNow();
}

EMSCRIPTEN_KEEPALIVE void webOnResize(int width, int height) {
    if (g_host && g_host->view) g_host->view->resizeFrame(width, height);
}

// --- for the browser tests: the frame count, still frames, the scene and the view ---

EMSCRIPTEN_KEEPALIVE double webFrameCount() {
    return g_host && g_host->runner ? static_cast<double>(g_host->runner->frameCount()) : 0;
}

// Pointers the host holds as touches now (so a test knows its event has arrived).
EMSCRIPTEN_KEEPALIVE int webActiveTouches() {
    return g_host && g_host->input ? static_cast<int>(g_host->input->activeTouches()) : 0;
}

// Frames stop once this many have run (a negative count lets them go on).
EMSCRIPTEN_KEEPALIVE void webHoldAt(double frame) {
    if (g_host) g_host->holdAt = static_cast<long long>(frame);
}

EMSCRIPTEN_KEEPALIVE const char* webDumpScene() {
    static std::string json;
    json = orvanta::dumpTree(lace::Director::getInstance()->getRunningScene());
    return json.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* webViewInfo() {
    static std::string json;
    json.clear();
    if (g_host && g_host->view) {
        const GLViewWeb& v = *g_host->view;
        char buf[256];
        std::snprintf(buf, sizeof buf, "{\"frame\":[%g,%g],\"scale\":%.9g,\"origin\":[%.9g,%.9g]}",
                      v.getFrameSize().width, v.getFrameSize().height, v.getScale(),
                      v.getVisibleOrigin().x, v.getVisibleOrigin().y);
        json = buf;
    }
    return json.c_str();
}

// A script's canvas point c(X,Y,FLAGS) as the game places it in the scene, so the browser
// tests replay the same scripts as the native program.
EMSCRIPTEN_KEEPALIVE const char* webCanvasToScene(double x, double y, int top, int bottom,
                                                  int left, int right) {
    static std::string json;
    lace::Vec2 p(static_cast<float>(x), static_cast<float>(y));
    if (g_host && g_host->app && g_host->app->supportsCanvasPoints())
        p = g_host->app->canvasToScene(p, top != 0, bottom != 0, left != 0, right != 0);
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.9g,%.9g]", p.x, p.y);
    json = buf;
    return json.c_str();
}

// Time spent in steps and draws since the last call, then counting starts again.
EMSCRIPTEN_KEEPALIVE const char* webTakeStats() {
    static std::string json;
    Stats s = g_host ? g_host->stats : Stats();
    if (g_host) g_host->stats = Stats();
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "{\"draws\":%lld,\"steps\":%lld,\"stepMs\":%.3f,\"drawMs\":%.3f}", s.draws,
                  s.steps, s.stepMs, s.drawMs);
    json = buf;
    return json.c_str();
}
}
