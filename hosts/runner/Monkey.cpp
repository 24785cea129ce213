#include "runner/Monkey.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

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

const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_previous[sizeof(kFatalSignals) / sizeof(kFatalSignals[0])];

void onFatalSignal(int sig, siginfo_t* info, void*) {
    char buf[256];
    size_t len = 0;
    append(buf, len, "orvanta: monkey finding: seed ");
    len += formatNumber(buf + len, g_seed.load());
    append(buf, len, ", event ");
    len += formatNumber(buf + len, g_event.load());
    append(buf, len, ": crash (signal ");
    len += formatNumber(buf + len, sig);
    append(buf, len, ")\n");
    ssize_t ignored = ::write(STDOUT_FILENO, buf, len);
    (void)ignored;
    // Hand the signal to whoever had it before (the sanitizer's report, or the default
    // death): a fault runs again on return and reaches it; a sent signal is sent again.
    for (size_t i = 0; i < sizeof(kFatalSignals) / sizeof(kFatalSignals[0]); ++i)
        if (kFatalSignals[i] == sig) ::sigaction(sig, &g_previous[i], nullptr);
    if (sig == SIGABRT || !info || info->si_code <= 0) ::raise(sig);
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
}

Monkey::~Monkey() = default;

Vec2 Monkey::randomPixel() const {
    lace::Size frame = lace::Director::getInstance()->getOpenGLView()
                           ? lace::Director::getInstance()->getOpenGLView()->getFrameSize()
                           : lace::Size(768, 1024);
    int w = std::max(1, static_cast<int>(frame.width)),
        h = std::max(1, static_cast<int>(frame.height));
    return Vec2(static_cast<float>(lace::Random::range(0, w - 1)),
                static_cast<float>(lace::Random::range(0, h - 1)));
}

void Monkey::nextEvent(lace::HostInput&) {
    ++_index;
    g_event = _index;
    _steps.clear();
    _step = 0;
    using K = Step::Kind;
    auto add = [&](K kind, Vec2 at = Vec2()) { _steps.push_back(Step{kind, at}); };
    int roll = lace::Random::range(0, 99);
    const char* name;
    if (roll < 30) {
        name = "tap";
        Vec2 p = randomPixel();
        add(K::DOWN, p);
        add(K::UP, p);
    } else if (roll < 50) {
        name = "drag";
        Vec2 from = randomPixel(), to = randomPixel();
        int moves = lace::Random::range(1, 30);
        add(K::DOWN, from);
        for (int i = 1; i <= moves; ++i)
            add(K::MOVE, from + (to - from) * (static_cast<float>(i) / moves));
        add(K::UP, to);
    } else if (roll < 65) {
        name = "scribble";
        int moves = lace::Random::range(0, 12);
        add(K::DOWN, randomPixel());
        for (int i = 0; i < moves; ++i)
            add(K::MOVE, randomPixel());
        add(K::UP, randomPixel());
    } else if (roll < 75) {
        name = "back";
        add(K::BACK);
    } else if (roll < 80) {
        name = "background";
        add(K::BACKGROUND);
    } else {
        name = "wait";
        int frames = lace::Random::range(1, 30);
        for (int i = 0; i < frames; ++i)
            add(K::WAIT);
    }
    lace::Trace::Row row("monkey");
    row.integer("index", _index)
        .str("event", name)
        .integer("steps", static_cast<long long>(_steps.size()));
    if (!_steps.empty() && _steps.front().kind == K::DOWN) {
        row.num("x", _steps.front().pixels.x).num("y", _steps.front().pixels.y);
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

bool Monkey::beforeFrame(uint64_t, lace::HostInput& input) {
    auto* dispatcher = lace::Director::getInstance()->getEventDispatcher();
    // The input of the last frame has been delivered and the frame has run.
    if (dispatcher->isEnabled()) {
        _framesOff = 0;
        if (_upSent && dispatcher->getClaimedTouchCount() > 0) {
            report("a touch is still held after its up");
            return false;
        }
    } else if (++_framesOff > kMaxFramesSwitchedOff) {
        report("input switch off for " + std::to_string(kMaxFramesSwitchedOff) + " frames");
        return false;
    }
    _upSent = false;

    if (_launch > 0) {
        // The game's first screens (and its singletons) come up before the first event.
        if (--_launch == 0) _madeBeforeEvents = lace::Ref::lastSerial();
        return true;
    }
    if (_step >= _steps.size()) {
        if (_index + 1 >= _events) {
            // Let the last animations finish (and a switch that is off show itself).
            return --_settle >= 0;
        }
        nextEvent(input);
    }
    if (_steps.empty()) return true;
    const Step& s = _steps[_step++];
    Vec2 at = input.screenToScene(s.pixels);
    switch (s.kind) {
        case Step::Kind::DOWN:
            input.touchDown(0, at);
            break;
        case Step::Kind::MOVE:
            input.touchMove(0, at);
            break;
        case Step::Kind::UP:
            input.touchUp(0, at);
            _upSent = true;
            break;
        case Step::Kind::BACK:
            input.keyBack();
            break;
        case Step::Kind::BACKGROUND:
            // Gone and back before this frame runs: the application sees both callbacks.
            if (auto* runner = dynamic_cast<Runner*>(&input)) {
                runner->enterBackground();
                runner->enterForeground();
            }
            break;
        case Step::Kind::WAIT:
            break;
    }
    return true;
}

int Monkey::checkAfterTeardown(uint64_t madeBeforeTeardown) {
    if (!_finding.empty()) return 3;
    if (_index + 1 < _events)
        lace::logWarning("orvanta: monkey: the game quit during event %d of %d", _index, _events);
    if (_launch > 0) return 0;  // no event was played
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
