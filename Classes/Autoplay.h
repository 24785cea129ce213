// --autoplay: plays a whole first wedding by itself through touches on the screen, as a
// player would: it looks at what is on screen, waits until the thing it wants to press
// can be pressed, and taps a point where that thing is drawn (an opaque pixel of an
// alpha-tested picture, not covered by a garment in front).
//
// The plan: start; the first bride; makeup; the dress-up screen with a dress and one item
// of each accessory category; cake; card; the church and its question; a groom; grooming;
// his dress-up; then the map marches the couple into the church. It ends on the screen
// after the march with status 0 when both figures' pictures are in the data folder, and
// with status 1 (and a log line naming the step) when a step cannot be reached.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lace/lace.h"
#include "lace/platform/FrameDriver.h"

class Button;
class TranslantEventBtn;

class Autoplay : public lace::FrameDriver {
public:
    // A scene point a finger would press to hit button now: one of its opaque pixels for an
    // alpha-tested one, inside the window of any list it is in, where none of `front`
    // (asked before it) is opaque. Nothing while it cannot be pressed.
    static std::optional<lace::Vec2> pressPoint(Button* button,
                                                const std::vector<TranslantEventBtn*>& front = {});

    Autoplay();
    bool beforeFrame(uint64_t frame, lace::HostInput& input) override;
    int exitStatus() const override { return _status; }

    // The steps in order, by name (for the log and for tests).
    std::vector<std::string> stepNames() const;
    const std::string& currentStep() const;

    // How long a step may wait for its target before the run gives up.
    static constexpr int kStepTimeoutFrames = 60 * 30;
    // Frames left after a tap for the screen to answer before the next look.
    static constexpr int kSettleFrames = 12;

private:
    struct Step {
        std::string name;
        // A scene point to tap once the target is ready; nothing while it is not.
        std::function<std::optional<lace::Vec2>()> tapTarget;
        // Or, for a wait: true once the screen is there.
        std::function<bool()> ready;
        // The last step: decides the exit status.
        std::function<int()> finish;
    };
    void tap(const std::string& name, std::function<std::optional<lace::Vec2>()> target);
    void waitFor(const std::string& name, std::function<bool()> ready);
    void planDressUp(const char* who);

    std::vector<Step> _steps;
    size_t _next = 0;
    int _waited = 0;
    int _settle = 0;
    bool _fingerDown = false;
    lace::Vec2 _downAt;
    int _status = 0;
};
