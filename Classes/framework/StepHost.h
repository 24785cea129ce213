// The host layer of the game scene: the shared background (z -1), the current
// step (z 0) and the next button (z 600, tag 9999). A step hands its successor
// over as the pending step; a press of the next button (or the step's own
// request) swaps the two:
//   old step: stepEnd, onDestroy, removed with cleanup; unused textures purged;
//   new step added, then onResume; input off until the next frame, so nothing
//   reacts twice.
// The host keeps the old step alive to the end of the frame, whoever asked for the
// swap (its button, a dialog reporting to it, one of its actions may still be running
// inside it), then lets it go and purges the pictures only it used. No step needs to
// keep itself alive across its own swap.
#pragma once

#include <string>

#include "framework/Step.h"
#include "widgets/Button.h"

class StepHost : public lace::Layer, public ButtonTouchListener {
public:
    static StepHost* create();
    ~StepHost() override;

    // The swap (button and touch may be null: a step asking for it itself).
    void touchEnd(Button* button, int tag, lace::Touch* touch) override;

    void setNextStep(Step* step);
    void doFirstStep(Step* step);
    void setNextBtn(const char* picture, const lace::Vec2& point);
    void showNextBtn(bool on);
    Button* getNextBtn() const { return _nextButton; }
    void setBgPath(const char* path);
    void setBgTex(lace::Texture2D* texture);
    lace::Sprite* getBgSprite() const { return _bgSprite; }
    Step* getCurrentStep() const { return _currentStep; }
    Step* getPendingStep() const { return _pendingStep; }
    void endToEatLayer(Step* layer);
    void backToDecorationLayer();

    void onExit() override;

    static constexpr int kNextButtonTag = 9999;

protected:
    StepHost() = default;
    // Takes ownership of a button made by a subclass as the next button.
    void adoptNextBtn(Button* button);

    lace::Sprite* _bgSprite = nullptr;
    Step* _currentStep = nullptr;
    Step* _pendingStep = nullptr;
    lace::Layer* _sideLayer = nullptr;
    Button* _nextButton = nullptr;

private:
    bool _inputHeld = false;
};
