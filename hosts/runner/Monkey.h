// --monkey N: random input into the real game, looking for crashes, leaks and stuck input.
//
// How it works: N events are drawn from lace::Random, so one seed is one run, and queued
// through the same input path a script uses, one step per frame (two steps may share a
// frame: two fingers going down at once). The events overlap as a player's hands do: a
// finger held while the back key, a trip to the background or a second finger happens,
// two fingers at once (ids 0 and 1), a lift far from the press, a touch the host
// cancels, besides plain taps, drags, scribbles, back presses and waits. Points are aimed
// at what is on screen (the nodes a touch listener hangs on, then anything drawn) or
// are random pixels; an aim is taken when its step is played, so a finger lifted after a
// dialog came up can land on the dialog. Every event is written to the trace (kind
// "monkey"; the delivered input has its own rows) so a finding can be replayed. When the
// game quits through its own dialog the runner launches it again, so a long run is not
// cut short by one "yes".
//
// Checked while it runs: the dispatcher's switch is not left off for more than
// kMaxFramesSwitchedOff frames, and once the monkey's last finger is up with the switch
// on, no listener still holds a touch. After the teardown, no Ref and no GL object may
// outlive it. A fatal signal, or a sanitizer's report, prints the seed and the event before
// the program dies.
// A finding prints one line, "orvanta: monkey finding: seed S, event I: WHAT", and the
// program exits 3.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "lace/base/Geometry.h"
#include "lace/platform/FrameDriver.h"

namespace orvanta {

class Monkey : public lace::FrameDriver {
public:
    static constexpr int kMaxFramesSwitchedOff = 600;  // 10 s of frames
    static constexpr int kSettleFrames = 120;          // before the first event and after the last
    static constexpr int kRestartOneIn = 500;          // events, on average, between restarts

    Monkey(int events, uint32_t seed);
    ~Monkey() override;

    [[nodiscard]] bool beforeFrame(uint64_t frame, lace::HostInput& input) override;
    int exitStatus() const override { return _finding.empty() ? 0 : 3; }

    // After the director, the caches and the pool are gone: 3 and a finding when a GL
    // object is still alive, or an object made while the events were played (serial up
    // to madeBeforeTeardown) is; singletons the game made at launch, before the first
    // event, are not counted.
    int checkAfterTeardown(uint64_t madeBeforeTeardown);

    const std::string& finding() const { return _finding; }
    int eventIndex() const { return _index; }
    // The name of the event being played ("tap", "hold-back", ...).
    const char* eventName() const { return _eventName; }

    // Where the monkey aims: screen-pixel rectangles of what is on screen now, front-most
    // first, the touchable ones (a touch listener's node) apart from the rest.
    struct Targets {
        std::vector<lace::Rect> touchable;
        std::vector<lace::Rect> drawn;
    };
    static Targets findTargets(const lace::HostInput& input);

private:
    enum class Kind { DOWN, MOVE, UP, CANCEL, BACK, BACKGROUND, RESTART, WAIT };
    // FIXED: the pixel given; AIM: chosen when played; HERE: where the finger is.
    enum class Where { FIXED, AIM, HERE };
    struct Step {
        Kind kind = Kind::WAIT;
        int finger = 0;
        Where where = Where::FIXED;
        lace::Vec2 pixels;
        bool withNext = false;  // the next step is played in the same frame
    };
    void nextEvent(const lace::HostInput& input);
    void play(const Step& s, lace::HostInput& input);
    lace::Vec2 randomPixel() const;
    lace::Vec2 aimedPixel(const lace::HostInput& input) const;
    void report(const std::string& what);

    int _events;
    uint32_t _seed;
    int _index = -1;  // the event being played
    const char* _eventName = "";
    std::vector<Step> _steps;
    size_t _step = 0;
    std::map<int, lace::Vec2> _fingers;  // the monkey's fingers that are down, at pixels
    bool _liftedAll = false;             // the last finger went up: check the claims next frame
    int _framesOff = 0;
    int _launch = kSettleFrames;
    int _settle = kSettleFrames;
    uint64_t _madeBeforeEvents = 0;
    std::string _finding;
};

}  // namespace orvanta
