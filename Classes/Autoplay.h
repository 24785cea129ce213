// --autoplay: plays the game by itself through touches on the screen, as a player would.
// It plays a plan (autoplay/Plan.h; the first wedding is autoplay/WeddingPlan.h) step by
// step: it looks at what is on screen, waits until the thing a step wants to press can be
// pressed, and taps a point where that thing is drawn (an opaque pixel of an alpha-tested
// picture, not covered by a garment in front), or drags a finger along a path from there.
//
// A step may wait 30 s (a repeated gesture: 30 s for all its rounds); then the run ends
// with status 1 and "Autoplay: stuck at ..." naming it. The plan's last step decides the
// status otherwise.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "autoplay/Plan.h"
#include "lace/lace.h"
#include "lace/platform/FrameDriver.h"

class Button;
class AlphaButton;

class Autoplay : public lace::FrameDriver {
public:
    // A scene point a finger would press to hit button now: one of its opaque pixels for an
    // alpha-tested one, inside the window of any list it is in, where none of `front`
    // (asked before it) is opaque. Nothing while it cannot be pressed.
    static std::optional<lace::Vec2> pressPoint(Button* button,
                                                const std::vector<AlphaButton*>& front = {});

    explicit Autoplay(autoplay::Plan plan);
    [[nodiscard]] bool beforeFrame(uint64_t frame, lace::HostInput& input) override;
    int exitStatus() const override { return _status; }

    // The steps in order, by name (for the log and for tests).
    std::vector<std::string> stepNames() const;
    const std::string& currentStep() const;

    // How long a step may wait for its target before the run gives up.
    static constexpr int kStepTimeoutFrames = 60 * 30;
    // Frames left after a gesture for the screen to answer before the next look.
    static constexpr int kSettleFrames = 12;

private:
    void nextStep();

    std::vector<autoplay::Step> _steps;
    size_t _next = 0;
    int _waited = 0;
    int _settle = 0;
    // The gesture being played: its path, the point the finger is at.
    autoplay::Path _path;
    size_t _at = 0;
    bool _fingerDown = false;
    // The gesture belongs to a repeat that is still the current step (its frames count).
    bool _repeating = false;
    int _status = 0;
};
