// --monkey N: random input into the real game, looking for crashes, leaks and stuck input.
//
// How it works: N events (taps, drags, down/move/up scribbles, the back key, a trip to
// the background and back, short waits) are drawn from lace::Random, so one seed is one
// run, at random pixels of the frame, and queued through the same input path a script
// uses, one step per frame. Every event is written to the trace (kind "monkey") so a
// finding can be replayed. Checked while it runs: the dispatcher's switch is not left off
// for more than kMaxFramesSwitchedOff frames, and once the monkey's finger is up with the
// switch on, no listener still holds a touch. After the teardown, no Ref may outlive
// it. A fatal signal prints the seed and the event before the program dies.
// A finding prints one line, "orvanta: monkey finding: seed S, event I: WHAT", and the
// program exits 3.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lace/base/Geometry.h"
#include "lace/platform/FrameDriver.h"

namespace orvanta {

class Monkey : public lace::FrameDriver {
public:
    static constexpr int kMaxFramesSwitchedOff = 600;  // 10 s of frames
    static constexpr int kSettleFrames = 120;          // before the first event and after the last

    Monkey(int events, uint32_t seed);
    ~Monkey() override;

    bool beforeFrame(uint64_t frame, lace::HostInput& input) override;
    int exitStatus() const override { return _finding.empty() ? 0 : 3; }

    // After the director, the caches and the pool are gone: 3 and a finding when an
    // object made while the events were played (serial up to madeBeforeTeardown) is still
    // alive; singletons the game made at launch, before the first event, are not counted.
    int checkAfterTeardown(uint64_t madeBeforeTeardown);

    const std::string& finding() const { return _finding; }
    int eventIndex() const { return _index; }

private:
    struct Step {
        enum class Kind { DOWN, MOVE, UP, BACK, BACKGROUND, WAIT } kind = Kind::WAIT;
        lace::Vec2 pixels;
    };
    void nextEvent(lace::HostInput& input);
    lace::Vec2 randomPixel() const;
    void report(const std::string& what);

    int _events;
    uint32_t _seed;
    int _index = -1;  // the event being played
    std::vector<Step> _steps;
    size_t _step = 0;
    bool _upSent = false;  // the last step queued an up: check the claims next frame
    int _framesOff = 0;
    int _launch = kSettleFrames;
    int _settle = kSettleFrames;
    uint64_t _madeBeforeEvents = 0;
    std::string _finding;
};

}  // namespace orvanta
