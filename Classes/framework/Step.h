// The base of every step of a wedding (and of the main menu). A step takes part
// in the back-key chain while it is in the running scene, and hears the host's
// swap: stepEnd and onDestroy when it goes, onResume once it is current.
#pragma once

#include "lace/lace.h"

class Step : public lace::Layer {
public:
    void onEnter() override;

    // True when the back key was handled.
    virtual bool onBack() { return false; }
    virtual void stepEnd() {}
    virtual void onResume() {}
    virtual void onPause() {}
    virtual void onDestroy() {}

protected:
    Step() = default;
};
