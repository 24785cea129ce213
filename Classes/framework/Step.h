// The base of every step of a wedding (and of the main menu). A step takes part in the
// back-key chain while it is in the running scene, and has two hooks of its own, each
// called once, in this order, by its host:
//   made -> (waiting) -> onEnter -> onShown -> ... -> onLeaving -> onExit -> released
// onShown: it became current (the host has given it what its row asks for).
// onLeaving: it goes, in a swap or with the game scene; what it holds outside itself (the
// camera, a callback) is given back here. A step that never became current hears neither.
#pragma once

#include "lace/lace.h"

class Step : public lace::Layer {
public:
    void onEnter() override;

    // True when the back key was handled.
    virtual bool onBack() { return false; }

    // The host's calls; each reaches its hook once (a second call does nothing).
    void becomeCurrent();
    void leave();

protected:
    Step() = default;
    virtual void onShown() {}
    virtual void onLeaving() {}

private:
    bool _shown = false;
    bool _left = false;
};
