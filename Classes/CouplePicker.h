// The couple popup: the player picks the figure to prepare, a bride or a groom. It
// offers what has not been made yet, records the choice and calls the map back.
#pragma once

#include <functional>
#include <vector>

#include "lace/lace.h"
#include "widgets/ButtonTouchListener.h"

class Button;

class CouplePicker : public lace::LayerColor, public ButtonTouchListener {
public:
    [[nodiscard]] static CouplePicker* create();
    ~CouplePicker() override;
    [[nodiscard]] bool init() override;
    // The veil's listener goes with the popup; a popup is never shown twice.
    void onExit() override;

    // A portrait laughs while the finger is on it.
    bool touchDown(Button* button, int tag, lace::Touch* touch) override;
    void touchCancel(Button* button, int tag, lace::Touch* touch) override;
    void touchEnd(Button* button, int tag, lace::Touch* touch) override;
    bool onTouchBegan(lace::Touch* touch, lace::Event* event);

    // Called after a choice, once the popup has left the scene.
    std::function<void()> callback;

    lace::Layer* getButtonLayer() const { return _buttonLayer; }
    const std::vector<lace::Sprite*>& getOverlays() const { return _overlays; }
    // The offer of a figure (its tag: 0 and 1 the brides, 2 and 3 the grooms), if offered.
    Button* getFigureButton(int figure) const;

protected:
    CouplePicker() = default;
    void initView();

    lace::Layer* _buttonLayer = nullptr;
    std::vector<lace::Sprite*> _overlays;  // children of the buttons
    lace::RefPtr<lace::EventListenerTouchOneByOne> _listener;
};
