#include "runner/Monkey.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <unordered_set>

#include "lace/lace.h"
#include "runner/Runner.h"

namespace orvanta {

using lace::Vec2;

namespace {

// What the signal handler may read: plain numbers, set before each event.
std::atomic<uint32_t> g_seed{0};
std::atomic<int> g_event{-1};

// Decimal digits into buf, async-signal-safe; returns the length.
size_t formatNumber(char* buf, long long v) {
    char tmp[24];
    size_t n = 0;
    bool negative = v < 0;
    unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(v) : v;
    do {
        tmp[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    size_t len = 0;
    if (negative) buf[len++] = '-';
    while (n)
        buf[len++] = tmp[--n];
    return len;
}

void append(char* buf, size_t& len, const char* s) {
    while (*s && len < 255)
        buf[len++] = *s++;
}

// A sanitizer's report ends the process through its own exit, not a signal: say which
// event it was before it goes.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

void writeFinding(const char* what) {
    char buf[256];
    size_t len = 0;
    append(buf, len, "orvanta: monkey finding: seed ");
    len += formatNumber(buf + len, g_seed.load());
    append(buf, len, ", event ");
    len += formatNumber(buf + len, g_event.load());
    append(buf, len, ": ");
    append(buf, len, what);
    ssize_t ignored = ::write(STDOUT_FILENO, buf, len);
    (void)ignored;
}

void onSanitizerDeath() {
    writeFinding("sanitizer report (see stderr)\n");
}

const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_previous[sizeof(kFatalSignals) / sizeof(kFatalSignals[0])];

void onFatalSignal(int sig, siginfo_t* info, void*) {
    char what[48];
    size_t len = 0;
    append(what, len, "crash (signal ");
    len += formatNumber(what + len, sig);
    append(what, len, ")\n");
    what[len] = '\0';
    writeFinding(what);
    // Hand the signal to whoever had it before (the sanitizer's report, or the default
    // death): a fault runs again on return and reaches it; a sent signal is sent again.
    for (size_t i = 0; i < sizeof(kFatalSignals) / sizeof(kFatalSignals[0]); ++i)
        if (kFatalSignals[i] == sig) ::sigaction(sig, &g_previous[i], nullptr);
    if (sig == SIGABRT || !info || info->si_code <= 0) ::raise(sig);
}

// The events and how often each comes, in percent.
struct EventKind {
    const char* name;
    int weight;
};
constexpr EventKind kEvents[] = {
    {"tap", 14},        {"drag", 10},         {"scribble", 6},   {"back", 7},
    {"background", 3},  {"wait", 5},          {"hold-back", 10}, {"hold-background", 5},
    {"two-fingers", 9}, {"second-finger", 7}, {"far-lift", 7},   {"cancel", 5},
    {"long-press", 4},  {"down-again", 2},    {"rub", 6},
};

bool coin() {
    return lace::Random::range(0, 1) == 1;
}

// The screen rectangle of a node's content, clipped to the frame; empty when off screen.
lace::Rect screenRect(const lace::Node* node, const lace::HostInput& input,
                      const lace::Size& frame) {
    const lace::Size& size = node->getContentSize();
    if (size.width <= 0 || size.height <= 0) return lace::Rect::ZERO;
    // Scene points from pixels are origin + (X, -Y) / s: two points give the inverse.
    Vec2 p0 = input.screenToScene(Vec2(0, 0)), p1 = input.screenToScene(Vec2(1, 1));
    float sx = p1.x - p0.x, sy = p1.y - p0.y;
    if (sx == 0 || sy == 0) return lace::Rect::ZERO;
    lace::Mat4 toWorld = node->getNodeToWorldTransform();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (Vec2 corner :
         {Vec2(0, 0), Vec2(size.width, 0), Vec2(0, size.height), Vec2(size.width, size.height)}) {
        Vec2 world = toWorld.transformPoint(corner);
        float x = (world.x - p0.x) / sx, y = (world.y - p0.y) / sy;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    minX = std::max(minX, 0.0f);
    minY = std::max(minY, 0.0f);
    maxX = std::min(maxX, frame.width - 1);
    maxY = std::min(maxY, frame.height - 1);
    if (!(maxX >= minX && maxY >= minY)) return lace::Rect::ZERO;
    return lace::Rect(minX, minY, maxX - minX, maxY - minY);
}

lace::Size frameSize() {
    auto* view = lace::Director::getInstance()->getOpenGLView();
    lace::Size frame = view ? view->getFrameSize() : lace::Size(768, 1024);
    return lace::Size(std::max(1.0f, frame.width), std::max(1.0f, frame.height));
}

// Visible nodes in drawing order (behind first), with their rectangles.
void collect(const lace::Node* node, const lace::HostInput& input, const lace::Size& frame,
             const std::unordered_set<const lace::Node*>& touchable, Monkey::Targets& out) {
    if (!node->isVisible()) return;
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collect(children[i], input, frame, touchable, out);
    lace::Rect r = screenRect(node, input, frame);
    if (r.size.width > 0 || r.size.height > 0)
        (touchable.count(node) ? out.touchable : out.drawn).push_back(r);
    for (; i < children.size(); ++i)
        collect(children[i], input, frame, touchable, out);
}

Vec2 pointIn(const lace::Rect& r) {
    return Vec2(std::round(r.getMinX() + lace::Random::next01() * r.size.width),
                std::round(r.getMinY() + lace::Random::next01() * r.size.height));
}

}  // namespace

Monkey::Monkey(int events, uint32_t seed) : _events(events), _seed(seed) {
    lace::Ref::setTracking(true);
    g_seed = seed;
    g_event = -1;
    // Once a process: a second install would save our own handler as the one before.
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction sa = {};
    sa.sa_sigaction = onFatalSignal;
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    for (size_t i = 0; i < sizeof(kFatalSignals) / sizeof(kFatalSignals[0]); ++i)
        ::sigaction(kFatalSignals[i], &sa, &g_previous[i]);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(onSanitizerDeath);
}

Monkey::~Monkey() = default;

Monkey::Targets Monkey::findTargets(const lace::HostInput& input) {
    Targets t;
    auto* director = lace::Director::getInstance();
    lace::Scene* scene = director->getRunningScene();
    if (!scene) return t;
    std::unordered_set<const lace::Node*> touchable;
    for (lace::Node* n : director->getEventDispatcher()->getTouchListenerNodes())
        touchable.insert(n);
    collect(scene, input, frameSize(), touchable, t);
    std::reverse(t.touchable.begin(), t.touchable.end());
    std::reverse(t.drawn.begin(), t.drawn.end());
    return t;
}

Vec2 Monkey::randomPixel() const {
    lace::Size frame = frameSize();
    return Vec2(static_cast<float>(lace::Random::range(0, static_cast<int>(frame.width) - 1)),
                static_cast<float>(lace::Random::range(0, static_cast<int>(frame.height) - 1)));
}

Vec2 Monkey::aimedPixel(const lace::HostInput& input) const {
    int roll = lace::Random::range(0, 99);
    if (roll >= 70) return randomPixel();
    Targets t = findTargets(input);
    const auto& pool = roll < 45 && !t.touchable.empty() ? t.touchable : t.drawn;
    if (pool.empty()) return randomPixel();
    // The lower of two draws: the front-most (a dialog, the tool in hand) comes up most.
    int last = static_cast<int>(pool.size()) - 1;
    int i = std::min(lace::Random::range(0, last), lace::Random::range(0, last));
    return pointIn(pool[static_cast<size_t>(i)]);
}

void Monkey::nextEvent(const lace::HostInput& input) {
    ++_index;
    g_event = _index;
    _steps.clear();
    _step = 0;
    using K = Kind;
    using W = Where;
    auto add = [&](K kind, int finger = 0, W where = W::FIXED, Vec2 at = Vec2()) {
        _steps.push_back(Step{kind, finger, where, at, false});
    };
    auto together = [&] { _steps.back().withNext = true; };
    auto wait = [&](int lo, int hi) {
        for (int n = lace::Random::range(lo, hi); n > 0; --n)
            add(K::WAIT);
    };
    // Moves of one finger along a line, the last exactly at `to`.
    auto line = [&](int finger, Vec2 from, Vec2 to, int moves) {
        for (int i = 1; i <= moves; ++i)
            add(K::MOVE, finger, W::FIXED,
                i == moves ? to : from + (to - from) * (static_cast<float>(i) / moves));
    };
    auto lift = [&](int finger) {
        int roll = lace::Random::range(0, 3);
        if (roll < 2)
            add(K::UP, finger, W::HERE);
        else if (roll == 2)
            add(K::UP, finger, W::AIM);
        else
            add(K::UP, finger, W::FIXED, randomPixel());
    };

    int roll = lace::Random::range(0, 99);
    const EventKind* kind = &kEvents[0];
    // Now and then the player closes the game (a screen may hold a random finger for good:
    // a makeup stage wants whole faces painted) and opens it again.
    const bool restart = lace::Random::range(1, kRestartOneIn) == 1;
    for (const EventKind& k : kEvents) {
        kind = &k;
        if (roll < k.weight) break;
        roll -= k.weight;
    }
    _eventName = restart ? "restart" : kind->name;
    const std::string name = _eventName;
    if (name == "restart") {
        add(K::RESTART);
    } else if (name == "tap") {
        add(K::DOWN, 0, W::FIXED, aimedPixel(input));
        add(K::UP, 0, W::HERE);
    } else if (name == "drag") {
        Vec2 from = aimedPixel(input), to = coin() ? aimedPixel(input) : randomPixel();
        add(K::DOWN, 0, W::FIXED, from);
        line(0, from, to, lace::Random::range(1, 30));
        add(K::UP, 0, W::HERE);
    } else if (name == "scribble") {
        add(K::DOWN, 0, W::FIXED, aimedPixel(input));
        for (int n = lace::Random::range(0, 12); n > 0; --n)
            add(K::MOVE, 0, W::FIXED, randomPixel());
        add(K::UP, 0, W::FIXED, randomPixel());
    } else if (name == "back") {
        add(K::BACK);
    } else if (name == "background") {
        add(K::BACKGROUND);
    } else if (name == "wait") {
        wait(1, 30);
    } else if (name == "hold-back") {
        // A finger on something when the back key opens (or closes) a question.
        add(K::DOWN, 0, W::FIXED, aimedPixel(input));
        wait(0, 10);
        add(K::BACK);
        if (coin()) {
            wait(0, 20);
            add(K::BACK);
        }
        wait(0, 30);
        if (coin()) {
            add(K::DOWN, 1, W::AIM);  // the other hand answers the question
            add(K::UP, 1, W::HERE);
            wait(0, 10);
        }
        lift(0);
    } else if (name == "hold-background") {
        Vec2 at = aimedPixel(input);
        add(K::DOWN, 0, W::FIXED, at);
        line(0, at, randomPixel(), lace::Random::range(0, 5));
        // A host takes the touch away when it leaves the foreground, or never says.
        bool cancelled = coin();
        if (cancelled) add(K::CANCEL, 0, W::HERE);
        add(K::BACKGROUND);
        wait(0, 10);
        if (!cancelled) lift(0);
    } else if (name == "two-fingers") {
        Vec2 at[2] = {aimedPixel(input), aimedPixel(input)};
        add(K::DOWN, 0, W::FIXED, at[0]);
        if (coin()) together();
        add(K::DOWN, 1, W::FIXED, at[1]);
        for (int n = lace::Random::range(0, 10); n > 0; --n) {
            int f = lace::Random::range(0, 1);
            Vec2 to = at[f] + Vec2(static_cast<float>(lace::Random::range(-40, 40)),
                                   static_cast<float>(lace::Random::range(-40, 40)));
            add(K::MOVE, f, W::FIXED, to);
            at[f] = to;
            if (coin()) together();
        }
        int first = lace::Random::range(0, 1);
        lift(first);
        if (coin()) together();
        lift(1 - first);
    } else if (name == "second-finger") {
        add(K::DOWN, 0, W::FIXED, aimedPixel(input));
        wait(0, 5);
        Vec2 from = aimedPixel(input);
        add(K::DOWN, 1, W::FIXED, from);
        if (coin()) line(1, from, randomPixel(), lace::Random::range(1, 10));
        add(K::UP, 1, W::HERE);
        wait(0, 10);
        lift(0);
    } else if (name == "far-lift") {
        Vec2 from = aimedPixel(input), to = randomPixel();
        lace::Size frame = frameSize();
        // At least a third of the frame away: mirror a point that landed too near.
        if ((to - from).length() < std::min(frame.width, frame.height) / 3)
            to = Vec2(frame.width - 1 - from.x, frame.height - 1 - from.y);
        add(K::DOWN, 0, W::FIXED, from);
        line(0, from, from + (to - from) * 0.25f, lace::Random::range(0, 3));
        add(K::UP, 0, W::FIXED, to);
    } else if (name == "cancel") {
        Vec2 at = aimedPixel(input);
        add(K::DOWN, 0, W::FIXED, at);
        line(0, at,
             at + Vec2(static_cast<float>(lace::Random::range(-60, 60)),
                       static_cast<float>(lace::Random::range(-60, 60))),
             lace::Random::range(0, 10));
        add(K::CANCEL, 0, W::HERE);
    } else if (name == "rub") {
        // What painting, cleaning and shaving take: something picked up and rubbed to and
        // fro across something drawn, row after row.
        Targets t = findTargets(input);
        Vec2 from = t.touchable.empty()
                        ? aimedPixel(input)
                        : pointIn(t.touchable[static_cast<size_t>(
                              lace::Random::range(0, static_cast<int>(t.touchable.size()) - 1))]);
        lace::Rect area = t.drawn.empty() ? lace::Rect(from, lace::Size(1, 1))
                                          : t.drawn[static_cast<size_t>(lace::Random::range(
                                                0, static_cast<int>(t.drawn.size()) - 1))];
        add(K::DOWN, 0, W::FIXED, from);
        Vec2 at = from;
        int rows = lace::Random::range(3, 10);
        for (int r = 0; r <= rows; ++r) {
            float y = area.getMinY() + area.size.height * static_cast<float>(r) / rows;
            Vec2 end(r % 2 ? area.getMinX() : area.getMaxX(), y);
            line(0, at, end, lace::Random::range(4, 12));
            at = end;
        }
        add(K::UP, 0, W::HERE);
    } else if (name == "long-press") {
        add(K::DOWN, 0, W::FIXED, aimedPixel(input));
        wait(30, 120);
        add(K::UP, 0, W::HERE);
    } else {  // down-again: a second down for a finger still down (a lost up)
        add(K::DOWN, 0, W::FIXED, aimedPixel(input));
        wait(0, 5);
        add(K::DOWN, 0, W::FIXED, aimedPixel(input));
        wait(0, 5);
        add(K::UP, 0, W::HERE);
    }

    lace::Trace::Row row("monkey");
    row.integer("index", _index)
        .str("event", _eventName)
        .integer("steps", static_cast<long long>(_steps.size()));
    if (!_steps.empty() && _steps.front().kind == K::DOWN) {
        row.num("x", _steps.front().pixels.x).num("y", _steps.front().pixels.y);
        if (_steps.back().where == W::FIXED)
            row.num("toX", _steps.back().pixels.x).num("toY", _steps.back().pixels.y);
    }
    row.emit();
}

void Monkey::report(const std::string& what) {
    if (!_finding.empty()) return;
    _finding = what;
    std::string line = "orvanta: monkey finding: seed " + std::to_string(_seed) + ", event " +
                       std::to_string(_index) + ": " + what;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    lace::Trace::Row("monkey")
        .str("finding", what)
        .integer("seed", _seed)
        .integer("index", _index)
        .emit();
    lace::log("%s", line.c_str());
}

void Monkey::play(const Step& s, lace::HostInput& input) {
    const bool down = _fingers.count(s.finger) > 0;
    Vec2 pixels = s.pixels;
    if (s.where == Where::AIM) pixels = aimedPixel(input);
    if (s.where == Where::HERE && down) pixels = _fingers[s.finger];
    Vec2 at = input.screenToScene(pixels);
    switch (s.kind) {
        case Kind::DOWN:
            input.touchDown(s.finger, at);
            _fingers[s.finger] = pixels;
            break;
        case Kind::MOVE:
            if (!down) break;  // a host sends no moves for a finger that is not down
            input.touchMove(s.finger, at);
            _fingers[s.finger] = pixels;
            break;
        case Kind::UP:
        case Kind::CANCEL:
            if (!down) break;
            if (s.kind == Kind::UP)
                input.touchUp(s.finger, at);
            else
                input.touchCancel(s.finger, at);
            _fingers.erase(s.finger);
            if (_fingers.empty()) _liftedAll = true;
            break;
        case Kind::BACK:
            input.keyBack();
            break;
        case Kind::BACKGROUND:
            // Gone and back before this frame runs: the application sees both callbacks.
            if (auto* runner = dynamic_cast<Runner*>(&input)) {
                runner->enterBackground();
                runner->enterForeground();
            }
            break;
        case Kind::RESTART:
            // The runner launches the game again at the next frame; the fingers are up.
            if (dynamic_cast<Runner*>(&input)) {
                lace::log("orvanta: monkey: the player closes the game");
                lace::Director::getInstance()->end();
            }
            break;
        case Kind::WAIT:
            break;
    }
}

bool Monkey::beforeFrame(uint64_t, lace::HostInput& input) {
    auto* dispatcher = lace::Director::getInstance()->getEventDispatcher();
    // The input of the last frame has been delivered and the frame has run.
    if (dispatcher->isEnabled()) {
        _framesOff = 0;
        if (_liftedAll && dispatcher->getClaimedTouchCount() > 0) {
            report("a touch is still held after its up");
            return false;
        }
    } else if (++_framesOff > kMaxFramesSwitchedOff) {
        report("input switch off for " + std::to_string(kMaxFramesSwitchedOff) + " frames");
        return false;
    }
    _liftedAll = false;

    if (_launch > 0) {
        // The game's first screens (and its singletons) come up before the first event.
        if (--_launch == 0) {
            _madeBeforeEvents = lace::Ref::lastSerial();
            if (auto* runner = dynamic_cast<Runner*>(&input)) runner->setRelaunchAfterQuit(true);
        }
        return true;
    }
    if (_step >= _steps.size()) {
        if (_index + 1 >= _events) {
            // Let the last animations finish (and a switch that is off show itself).
            if (--_settle >= 0) return true;
            if (auto* runner = dynamic_cast<Runner*>(&input))
                lace::log(
                    "orvanta: monkey: %d event(s) played; the game quit and was launched "
                    "again %d time(s)",
                    _events, runner->relaunchCount());
            return false;
        }
        nextEvent(input);
    }
    while (_step < _steps.size()) {
        const Step& s = _steps[_step++];
        play(s, input);
        if (!s.withNext) break;
    }
    return true;
}

int Monkey::checkAfterTeardown(uint64_t madeBeforeTeardown) {
    if (!_finding.empty()) return 3;
    if (_launch > 0) return 0;  // no event was played
    lace::GLResourceCounts gl = lace::getGLResourceCounts();
    if (long alive = gl.textures + gl.programs + gl.framebuffers) {
        report(std::to_string(alive) + " GL object(s) alive after the teardown (" +
               std::to_string(gl.textures) + " texture(s), " + std::to_string(gl.programs) +
               " program(s), " + std::to_string(gl.framebuffers) + " framebuffer(s))");
        return 3;
    }
    auto leaked = lace::Ref::liveClassesMadeBetween(_madeBeforeEvents, madeBeforeTeardown);
    if (leaked.empty()) return 0;
    std::string what = std::to_string(leaked.size()) + " object(s) still alive after the teardown:";
    for (size_t i = 0; i < leaked.size() && i < 8; ++i)
        what += " " + leaked[i];
    if (leaked.size() > 8) what += " ...";
    report(what);
    return 3;
}

}  // namespace orvanta
