/*
 * Feeds queued touches and keys to the game and advances it one fixed step at a time. stepFrame is
 * the centre: gestures, script commands and waits all reach the game through it, and it decides
 * whether a frame may run, delivers the queue, steps the director and moves the frame number and
 * clock on. The queue, the frame number and the background and stop states are shared by all of
 * these. shot and capture draw the present state outside that path, so they neither deliver input
 * nor count a frame.
 */
#include "runner/Runner.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "lace/lace.h"
#include "runner/Dump.h"
#include "runner/Signals.h"

namespace orvanta {

using lace::Director;
using lace::TouchPhase;
using lace::Vec2;

namespace {

// Every frame advances the game by this much, however long it really took, so a run does not
// depend on the machine's speed. minimumFrames counts on the same 60 frames a second.
constexpr float kFrameSeconds = 1.0f / 60.0f;

// The switch has no default, so a compiler can warn when a new phase is not handled. A value
// outside the enumerators comes out as CANCELLED.
lace::EventTouch::EventCode touchCode(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::BEGAN:
            return lace::EventTouch::EventCode::BEGAN;
        case TouchPhase::MOVED:
            return lace::EventTouch::EventCode::MOVED;
        case TouchPhase::ENDED:
            return lace::EventTouch::EventCode::ENDED;
        case TouchPhase::CANCELLED:
            return lace::EventTouch::EventCode::CANCELLED;
    }
    return lace::EventTouch::EventCode::CANCELLED;
}

// These strings are the "op" values of input rows in the trace, so renaming one changes the output
// for whoever reads it.
const char* phaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::BEGAN:
            return "touch.began";
        case TouchPhase::MOVED:
            return "touch.moved";
        case TouchPhase::ENDED:
            return "touch.ended";
        case TouchPhase::CANCELLED:
            return "touch.cancelled";
    }
    return "touch";
}

// What the frame just drawn cost: its draw calls, quads and the screen area they cover, and
// the texture memory alive (every texture's texels, render textures included).
void traceDrawnFrame() {
    const lace::Renderer* r = Director::getInstance()->getRenderer();
    lace::Trace::Row("frame")
        .integer("drawCalls", r->getDrawCalls())
        .integer("quads", r->getDrawnQuads())
        .num("covered", std::round(r->getCoveredArea()))
        .integer("textureBytes", lace::getGLResourceCounts().textureBytes)
        .emit();
}

}  // namespace

// Tries each leading part in turn, so parents exist before their children: "a/b/c" checks or makes
// "a", "a/b" and "a/b/c". Folders made before a failure are left in place. error may be null.
bool makeDirectories(const std::string& dir, std::string* error) {
    if (dir.empty()) return true;
    std::string path;
    size_t start = 0;
    while (start <= dir.size()) {
        size_t slash = dir.find('/', start);
        // With no slash left the rest of the text is the last part; start then passes the end and
        // the loop stops.
        if (slash == std::string::npos) slash = dir.size();
        path = dir.substr(0, slash);
        start = slash + 1;
        // An absolute path begins with an empty part, before its first slash, and there is nothing
        // to make for it.
        if (path.empty()) continue;
        struct stat st;
        // stat follows links, so a link to a folder counts as a folder. When something appears
        // between this check and mkdir, the EEXIST test below keeps that from being an error.
        if (::stat(path.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                if (error) *error = "'" + path + "' is not a folder";
                return false;
            }
            continue;
        }
        // Under the process's own file-mode mask.
        if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
            if (error) *error = "cannot create '" + path + "': " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

// The view and the application are borrowed: both are kept as plain pointers and may be null,
// which the methods test before use. Setting the frame here gives trace rows written before the
// first step the number 0.
Runner::Runner(lace::GLView* view, lace::Application* app, RunConfig config)
    : _view(view), _app(app), _config(std::move(config)) {
    lace::Trace::setFrame(0);
}

Runner::~Runner() = default;

// Only queues; the game hears nothing until stepFrame delivers. The point must already be in scene
// coordinates, as toScene and screenToScene return them.
void Runner::touch(TouchPhase phase, int id, const Vec2& scenePoint, lace::TouchSource source) {
    Pending p;
    p.phase = phase;
    p.id = id;
    p.at = scenePoint;
    p.source = source;
    _pending.push_back(p);
}

void Runner::touchDown(int id, const Vec2& at) {
    touch(TouchPhase::BEGAN, id, at);
}
void Runner::touchMove(int id, const Vec2& at) {
    touch(TouchPhase::MOVED, id, at);
}
void Runner::touchUp(int id, const Vec2& at) {
    touch(TouchPhase::ENDED, id, at);
}
void Runner::touchCancel(int id, const Vec2& at) {
    touch(TouchPhase::CANCELLED, id, at);
}

// isKey tells deliver to read pressed and to ignore the touch fields, which keep their defaults.
void Runner::key(bool pressed) {
    Pending p;
    p.isKey = true;
    p.pressed = pressed;
    _pending.push_back(p);
}

// Both halves join the queue together, so the game gets the press and then the release within one
// frame.
void Runner::keyBack() {
    key(true);
    key(false);
}

Vec2 Runner::screenToScene(const Vec2& pixels) const {
    return _view ? _view->screenToScene(pixels) : pixels;
}

// Screen points first lose the offset of the letterboxed frame and then go through the view. With
// the frame at (0, 100), the script's (500, 300) becomes (500, 200) in frame pixels.
Vec2 Runner::toScene(const ScriptPoint& p) const {
    if (p.canvas && _app)
        return _app->canvasToScene(Vec2(p.x, p.y), p.top, p.bottom, p.left, p.right);
    // A point on a bar lies outside the frame, where nothing of the game is.
    const lace::Rect box = frameOnScreen();
    return screenToScene(Vec2(p.x - box.origin.x, p.y - box.origin.y));
}

// With no separate screen the frame sits at the origin with its own size, so toScene subtracts
// nothing and shot adds no bars.
lace::Rect Runner::frameOnScreen() const {
    const lace::Size frame = _view ? _view->getFrameSize() : lace::Size();
    if (_config.screen.width <= 0 || _config.screen.height <= 0) return lace::Rect(Vec2(), frame);
    return lace::letterbox(_config.screen, frame);
}

// The trace row is written before the event is dispatched, so it stands ahead of any rows the
// game's listeners write in answer.
void Runner::deliver(const Pending& p) {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    if (p.isKey) {
        lace::Trace::Row("input").str("op", "key.back").flag("pressed", p.pressed).emit();
        dispatcher->dispatchKey(lace::EventKeyboard::KeyCode::KEY_BACK, p.pressed);
        return;
    }
    lace::Trace::Row row("input");
    row.str("op", phaseName(p.phase)).integer("id", p.id).num("x", p.at.x).num("y", p.at.y);
    // A finger's row says nothing more, as before pointers were told apart.
    if (p.source != lace::TouchSource::FINGER)
        row.str("source", p.source == lace::TouchSource::MOUSE ? "mouse" : "pen");
    row.emit();
    dispatcher->dispatchTouch(touchCode(p.phase), p.id, p.at, p.source);
}

// A quit by the game does not count as a stop while relaunching is on; otherwise stepFrame's
// callers would give up before it could start the game again.
bool Runner::isStopped() const {
    // A trace that can no longer be written ends the run (the host reports it).
    return _stopRequested || stopSignal() != 0 || lace::Trace::hasFailed() ||
           (Director::getInstance()->isEnded() && !_relaunchAfterQuit);
}

// The frame number and the driver are left alone, so the trace goes on counting across launches.
// The relaunch count rises before the attempt and so includes one that fails.
void Runner::relaunch() {
    ++_relaunches;
    lace::log("orvanta: the game quit; launching it again");
    auto* director = Director::getInstance();
    // Queued input was meant for the game that quit.
    _pending.clear();
    director->reset();
    if (_view) director->setOpenGLView(_view);
    // A missing application is treated like a failed launch: the stop request makes stepFrame,
    // which called this, return without running a frame.
    if (!_app || !_app->applicationDidFinishLaunching()) {
        lace::log("orvanta: the game did not start again");
        requestStop();
        return;
    }
    // A launch that set no scene gets an empty one, so the director has something to run.
    if (!director->getRunningScene()) director->runWithScene(lace::Scene::create());
}

// The order matters. A relaunch comes first so that the stop test right after it sees its outcome,
// and a requested stop wins over a relaunch. On a false return the queue is not delivered and the
// frame number stays.
bool Runner::stepFrame() {
    if (_relaunchAfterQuit && !_stopRequested && Director::getInstance()->isEnded()) relaunch();
    if (_background || isStopped()) return false;
    lace::Trace::setFrame(_frame);
    // The driver acts before delivery, so input it queues here reaches the game in this same
    // frame. When it returns false the run ends without this frame; the pointer is dropped, not
    // deleted.
    if (_driver && !_driver->beforeFrame(_frame, *this)) {
        _driver = nullptr;
        requestStop();
        return false;
    }
    // Input may queue more input (a listener that re-posts); that waits for the next frame.
    std::vector<Pending> now;
    // Swapping also keeps the loop valid: a listener that queues input grows _pending, which could
    // move its elements, while now stays untouched.
    now.swap(_pending);
    for (const auto& p : now)
        deliver(p);
    Director::getInstance()->stepFrame(kFrameSeconds, _config.drawEveryFrame);
    // Traced before the number rises, so the row belongs to the frame just drawn.
    if (_config.drawEveryFrame && _view && _view->isOpen()) traceDrawnFrame();
    ++_frame;
    // Rows written from here on, those of afterFrame included, carry the next frame's number.
    lace::Trace::setFrame(_frame);
    lace::Clock::advanceFrame();
    // Comes last, so the hook sees frameCount include this frame, and input it queues waits for
    // the next one.
    if (afterFrame) afterFrame();
    return true;
}

// Ends at the first frame that does not run, since in the background or after a stop the rest
// would not run either. The caller is not told how many ran.
void Runner::stepFrames(long long n) {
    for (long long i = 0; i < n; ++i)
        if (!stepFrame()) return;
}

// A repeated call does nothing, so the game is told once for each change. The state is set before
// the application hears of it, and the application hears before the notification's observers.
void Runner::enterBackground() {
    if (_background) return;
    _background = true;
    lace::log("orvanta: entered the background");
    if (_app) _app->applicationDidEnterBackground();
    lace::NotificationCenter::getInstance()->postNotification("event_come_to_background", nullptr);
}

void Runner::enterForeground() {
    if (!_background) return;
    _background = false;
    lace::log("orvanta: back in the foreground");
    if (_app) _app->applicationWillEnterForeground();
    lace::NotificationCenter::getInstance()->postNotification("event_come_to_foreground", nullptr);
}

// Draws without stepping: no time passes and queued input stays queued. A trace row is still
// written, under the current frame number.
bool Runner::drawNow() {
    if (!_view || !_view->isOpen()) return false;
    Director::getInstance()->drawScene();
    traceDrawnFrame();
    return true;
}

bool Runner::capture(lace::Image* image) {
    // The order of the tests matters: nothing is drawn for a null image, and drawNow has made sure
    // of the view before it is used.
    return image && drawNow() && _view->readFramePixels(image);
}

namespace {

// The frame on its screen, the bars in the window's plum (#3b243a); null when the screen's
// picture cannot be made.
lace::RefPtr<lace::Image> onScreen(lace::Image& frame, const lace::Rect& box,
                                   const lace::Size& screen) {
    const int sw = static_cast<int>(screen.width), sh = static_cast<int>(screen.height);
    const int fw = frame.getWidth(), fh = frame.getHeight();
    const int x0 = static_cast<int>(box.origin.x), y0 = static_cast<int>(box.origin.y);
    // The cast comes first so that the product is computed as a size_t, not as an int.
    std::vector<unsigned char> rgba(static_cast<size_t>(sw) * sh * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 0x3b;
        rgba[i + 1] = 0x24;
        rgba[i + 2] = 0x3a;
        rgba[i + 3] = 0xff;
    }
    const unsigned char* src = frame.getData();
    // Copies row by row, since the screen's rows may be longer than the frame's, and clips at the
    // right and bottom edges. For a screen 1000 wide with the frame at (100, 50), the first row
    // lands at byte (50 * 1000 + 100) * 4 = 200400. Both pictures are taken as four bytes a pixel,
    // and the box must not start at a negative offset.
    for (int y = 0; y < fh && y0 + y < sh; ++y)
        std::memcpy(&rgba[(static_cast<size_t>(y0 + y) * sw + x0) * 4],
                    src + static_cast<size_t>(y) * fw * 4,
                    static_cast<size_t>(std::min(fw, sw - x0)) * 4);
    lace::RefPtr<lace::Image> image = lace::adopt(new lace::Image());
    // The frame's alpha convention carries over to the whole picture. The bars are fully opaque,
    // so their bytes are right under either one.
    if (!image->initWithRawData(rgba.data(), sw, sh, frame.hasPremultipliedAlpha())) return {};
    return image;
}

}  // namespace

bool Runner::shot(const std::string& path, std::string* error) {
    lace::RefPtr<lace::Image> image = lace::adopt(new lace::Image());
    if (!capture(image.get())) {
        if (error) *error = "cannot read the frame for '" + path + "'";
        return false;
    }
    const lace::Rect box = frameOnScreen();
    // A frame that fills its screen is saved as it was read; bars are added only where the sizes
    // differ.
    if (_config.screen.width > 0 && (box.size.width != _config.screen.width ||
                                     box.size.height != _config.screen.height))
        image = onScreen(*image, box, _config.screen);
    if (!image) {
        if (error) *error = "cannot put the frame on its screen for '" + path + "'";
        return false;
    }
    if (!image->saveToFile(path, true)) {
        if (error) *error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

// Describes the scene as the last frame left it; unlike a shot, it needs neither a drawing nor a
// view.
bool Runner::dump(const std::string& path, std::string* error) {
    std::string json = dumpTree(Director::getInstance()->getRunningScene());
    // As a shot is written: beside the old file and renamed over it, so a failed write
    // keeps the old dump and a link in its place is replaced, not followed.
    if (!lace::FileUtils::getInstance()->writeStringToFile(json, path)) {
        if (error) *error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

// In the background the step does not run, so the touch stays queued until a frame does. The same
// holds for move, up and pressBack.
void Runner::down(const Vec2& at, int id) {
    touchDown(id, at);
    stepFrame();
}

void Runner::move(const Vec2& at, int id) {
    touchMove(id, at);
    stepFrame();
}

void Runner::up(const Vec2& at, int id) {
    touchUp(id, at);
    stepFrame();
}

// Press and release fall in separate frames, so the game has a step in which the finger is down.
void Runner::tap(const Vec2& at) {
    down(at);
    up(at);
}

// With 4 frames the moves lie at 0.25, 0.5 and 0.75 of the way and then at the end, which takes 6
// frames with the down and the up. With 0 the loop is skipped, nothing is divided, and the finger
// lifts at the end point without a move.
void Runner::drag(const Vec2& from, const Vec2& to, long long frames) {
    down(from);
    for (long long i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        move(i == frames ? to : from + (to - from) * t);
    }
    up(to);
}

void Runner::pressBack() {
    keyBack();
    stepFrame();
}

// Checks for a stop before each command, so a shot or dump after the end is skipped as well. An
// ended run is no script error and gives 0. The skip is logged once for this Runner, even if
// further scripts are played.
int Runner::runScript(const std::vector<Command>& commands, std::string* error) {
    for (size_t i = 0; i < commands.size(); ++i) {
        if (isStopped()) {
            if (!_scriptStopLogged)
                lace::log("orvanta: the run ended; %zu script line(s) skipped from line %d",
                          commands.size() - i, commands[i].line);
            _scriptStopLogged = true;
            return 0;
        }
        int status = runCommand(commands[i], error);
        if (status != 0) return status;
    }
    return 0;
}

int Runner::runCommand(const Command& c, std::string* error) {
    using K = Command::Kind;
    auto fail = [&](const std::string& why) {
        if (error) *error = "script line " + std::to_string(c.line) + ": " + why;
        return 1;
    };
    switch (c.kind) {
        case K::WAIT:
            // In the background this returns at once, since no frame runs there.
            stepFrames(c.frames());
            return 0;
        case K::DOWN:
            down(toScene(c.a), static_cast<int>(c.id));
            return 0;
        case K::MOVE:
            move(toScene(c.a), static_cast<int>(c.id));
            return 0;
        case K::UP:
            up(toScene(c.a), static_cast<int>(c.id));
            return 0;
        case K::TAP:
            tap(toScene(c.a));
            return 0;
        case K::DRAG: {
            // Converted in the order written (a game's converter may keep count).
            Vec2 from = toScene(c.a);
            Vec2 to = toScene(c.b);
            drag(from, to, c.frames());
            return 0;
        }
        case K::KEY_BACK:
            pressBack();
            return 0;
        case K::BACKGROUND:
            enterBackground();
            return 0;
        case K::FOREGROUND:
            enterForeground();
            return 0;
        case K::SHOT:
        case K::DUMP: {
            std::string why;
            // The folder is made when the first shot or dump needs it, so a script without either
            // leaves no folder behind.
            if (!makeDirectories(_config.screenshotDir, &why)) return fail(why);
            std::string path = _config.screenshotDir + "/" + c.name;
            bool ok = c.kind == K::SHOT ? shot(path, &why) : dump(path, &why);
            return ok ? 0 : fail(why);
        }
        case K::DROP:
            if (!fileDropped) return fail("nothing here takes a dropped file: " + c.text);
            fileDropped(c.name);
            return 0;
        default:
            // A platform command writes its own message to error, without the script line prefix
            // that fail adds.
            if (platformCommand) return platformCommand(c, error) ? 0 : 1;
            return fail("needs the desktop window: " + c.text);
    }
}

}  // namespace orvanta
