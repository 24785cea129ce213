// The wiggle that points at the tool to take next: twice a quick swing, then a rest, over and
// over. One action, so it runs on one tool at a time; both grooming screens use it.
#pragma once

#include "lace/lace.h"

class HintWiggle {
public:
    HintWiggle();

    // Runs on tool, taken off whichever tool it ran on.
    void start(lace::Node* tool);
    // Taken off its tool, which stays at the angle it had reached; that tool, or null.
    lace::Node* stop();

private:
    lace::RefPtr<lace::Action> _action;
};
