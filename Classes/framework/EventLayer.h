// A dimmed full-screen layer that claims and swallows every touch reaching it,
// making whatever lies under it inert (used as a blocker while an animation or a
// popup runs, and as the veil of every dialog).
#pragma once

#include <functional>

#include "lace/lace.h"

class EventLayer : public lace::LayerColor {
public:
    [[nodiscard]] static EventLayer* create();
    [[nodiscard]] bool init() override;

    bool touchBegine(lace::Touch* touch, lace::Event* event);
    void touchEnd(lace::Touch* touch, lace::Event* event);
    // While off, touches pass through to what lies below.
    void setTouchEnable(bool enable);
    bool isTouchEnable() const { return _touchListener && _touchListener->isEnabled(); }
    // Called when a touch it took is lifted (a zoom overlay closes on it).
    void setTouchEndFunc(std::function<void(lace::Touch*)> func) {
        _touchEndFunc = std::move(func);
    }
    void onExit() override;

protected:
    EventLayer() = default;
    ~EventLayer() override;

    lace::RefPtr<lace::EventListenerTouchOneByOne> _touchListener;
    std::function<void(lace::Touch*)> _touchEndFunc;
};
