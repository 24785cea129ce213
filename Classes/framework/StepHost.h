// The host layer of the game scene: the shared background (z -1), the current
// step (z 0) and the next button (z 600, tag 9999). A step asks for the next one by
// name (goTo); the host makes it from its registry row and swaps the two at once, on a
// press of the next button, or when the asking step says so:
//   old step: onLeaving, removed with cleanup; unused textures purged;
//   new step added, then onShown; input off until the next frame, so nothing
//   reacts twice.
// The current step hears onLeaving too when the game scene goes.
// What a step needs of the host (the background, the next button raised, the host's
// look hidden, the progress it marks) is its row, applied here, never by the step.
// A swap asked for while one runs (from a step's hooks) follows once that one is done.
// The host keeps the old step alive to the end of the frame, whoever asked for the
// swap (its button, a dialog reporting to it, one of its actions may still be running
// inside it), then lets it go and purges the pictures only it used. No step needs to
// keep itself alive across its own swap.
#pragma once

#include <string>

#include "framework/Step.h"
#include "framework/StepId.h"
#include "widgets/Button.h"

struct StepRow;

class StepHost : public lace::Layer, public ButtonTouchListener {
public:
    [[nodiscard]] static StepHost* create();
    ~StepHost() override;

    // Makes the step of id and shows it as `when` says. A step of id already waiting is
    // the one shown (a step asked for Later is shown by the same call with Now).
    void goTo(StepId id, When when);
    // Shows a step made elsewhere, with the needs of row (the tests' own steps).
    void show(Step* step, When when);
    void show(Step* step, When when, const StepRow& row);
    // The current step's work counts: its row's game step and progress are stored.
    void markDone();

    // The next button's listener: a press swaps to the waiting step, or, while a step
    // that owns the button is current, every touch of it is that step's.
    bool touchDown(Button* button, int tag, lace::Touch* touch) override;
    void touchMove(Button* button, int tag, lace::Touch* touch) override;
    void touchEnd(Button* button, int tag, lace::Touch* touch) override;
    void touchCancel(Button* button, int tag, lace::Touch* touch) override;
    // Who hears the next button's touches now: the current step that owns it, else the host.
    ButtonTouchListener* getNextListener();

    void setNextBtn(const char* picture, const lace::Vec2& point);
    // Shown and enabled, or hidden and disabled (a step that owns the button shows it for
    // its own stages).
    void showNextBtn(bool on);
    bool isNextShown() const;
    Button* getNextBtn() const { return _nextButton; }
    void setBgPath(const char* path);
    void setBgTex(lace::Texture2D* texture);
    lace::Sprite* getBgSprite() const { return _bgSprite; }
    // Queues the background as it shows, moved by shift, for a step's own picture of the
    // screen (between the picture's begin and end).
    void visitBackground(lace::Renderer* renderer, const lace::Vec2& shift);
    Step* getCurrentStep() const { return _currentStep; }
    Step* getPendingStep() const { return _pendingStep; }
    void onExit() override;

    static constexpr int kNextButtonTag = 9999;
    // How far the next button stands above its place for a step whose row raises it.
    static constexpr float kNextButtonRaise = 170;

protected:
    StepHost() = default;
    // Takes ownership of a button made by a subclass as the next button.
    void adoptNextBtn(Button* button);
    // A press of the next button that no step owns: the swap, if a step waits.
    virtual void nextPressed(Button* button);
    // The host's own look (its background; the game's host adds the more-games button),
    // hidden while a step whose row says so is current.
    virtual void showOwnLook(bool on);
    bool hasWaitingStep() const { return _pendingStep && _pendingStep != _currentStep; }

    lace::Sprite* _bgSprite = nullptr;
    Step* _currentStep = nullptr;
    Step* _pendingStep = nullptr;
    Button* _nextButton = nullptr;

private:
    void setPending(Step* step, const StepRow& row);
    void swap();
    void arrive(const StepRow& row);
    void depart(const StepRow& row);
    // The current step, while its row makes the next button its own.
    ButtonTouchListener* nextOwner() const;

    const StepRow* _currentRow = nullptr;
    const StepRow* _pendingRow = nullptr;
    bool _inputHeld = false;
    bool _swapping = false;
    bool _swapQueued = false;
};
