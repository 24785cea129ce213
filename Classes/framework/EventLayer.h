// A dimmed full-screen layer that claims and swallows every touch reaching it,
// making whatever lies under it inert (used as a blocker while an animation or a
// popup runs, and as the veil of every dialog).
#pragma once

#include "lace/lace.h"

class EventLayer : public lace::LayerColor {
public:
    static EventLayer* create();
    bool init() override;

    bool touchBegine(lace::Touch* touch, lace::Event* event);
    void touchEnd(lace::Touch* touch, lace::Event* event);
    // While off, touches pass through to what lies below.
    void setTouchEnable(bool enable);
    void onExit() override;

protected:
    EventLayer() = default;
    ~EventLayer() override;

    lace::RefPtr<lace::EventListenerTouchOneByOne> _touchListener;
};
