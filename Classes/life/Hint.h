// A hand that shows a child what to do next. When nothing has happened for kIdle seconds on
// its step, it asks the step's gesture (a tap on something, or a drag from here to there) and
// shows it over and over, asking again before each time, until the player touches the screen:
// it is gone at once, and comes back after kIdle seconds more of nothing.
//
// It lives on the host, above the host's next button and under the dialogs, while its step is
// current, and goes when the step goes. It takes no touch from anything: it hears every touch
// first (a listener of its own, before all others) and lets it through.
#pragma once

#include <functional>
#include <optional>

#include "lace/lace.h"

class Step;

class Hint : public lace::Node {
public:
    // Scene points: the finger goes down at `from`; a drag ends at `to`. A drag that moves a
    // tool shows a ghost of it, its anchor `held` from the finger.
    struct Gesture {
        lace::Vec2 from;
        lace::Vec2 to;
        bool drag = false;
        const lace::Sprite* tool = nullptr;
        lace::Vec2 held;
        bool operator==(const Gesture&) const = default;

        static Gesture tapAt(const lace::Vec2& at) { return {at, at, false, nullptr, {}}; }
        static Gesture dragFrom(const lace::Vec2& from, const lace::Vec2& to,
                                const lace::Sprite* tool = nullptr, const lace::Vec2& held = {}) {
            return {from, to, true, tool, held};
        }
    };
    // The next gesture, or none (nothing to show now); touches is how many the player has
    // made since the hint began, so a gesture may wait for the player's next touch.
    using Next = std::function<std::optional<Gesture>(int touches)>;

    static constexpr float kIdle = 4;
    static constexpr int kHostZ = 650;
    static constexpr int kTag = 2626;
    // The hand's fingertip, a share of its picture from the bottom-left corner.
    static constexpr lace::Vec2 kFingertip{22.0f / 150, 1 - 14.0f / 170};
    // One showing: the hand comes, shows the gesture, goes, and rests.
    static constexpr float kFadeIn = 0.25f, kPress = 0.12f, kDrag = 1.1f, kFadeOut = 0.3f,
                           kRest = 0.6f;
    static constexpr uint8_t kGhostOpacity = 150;

    // A hint for step (current now) on its host; null without a host.
    static Hint* attach(Step* step, Next next);
    // The hint on the host now, if any.
    static Hint* current();

    bool isShowing() const { return _shown.has_value(); }
    const std::optional<Gesture>& shown() const { return _shown; }
    lace::Sprite* hand() const { return _hand; }
    lace::Sprite* ring() const { return _ring; }
    lace::Sprite* ghost() const { return _ghost; }
    int touches() const { return _touches; }
    // Seconds without a touch.
    double idle() const { return _idle; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

protected:
    Hint() = default;
    ~Hint() override;

private:
    void show(const Gesture& gesture);
    void showAgain();
    void hide();
    void touched();
    void dropListener();

    Step* _step = nullptr;  // compared only: the hint goes with it
    Next _next;
    lace::RefPtr<lace::EventListenerTouchOneByOne> _listener;
    lace::Sprite* _hand = nullptr;  // children, made once
    lace::Sprite* _ring = nullptr;
    lace::Sprite* _ghost = nullptr;
    std::optional<Gesture> _shown;
    double _idle = 0;
    int _touches = 0;
};
