/*
 * Keeps one endless action and moves it between nodes, with the action's own target as the only
 * record of where it runs.
 */
#include "widgets/HintWiggle.h"

HintWiggle::HintWiggle() {
    // One swing takes 0.2 s, so a round is 0.4 s moving, 1.5 s still.
    auto* swing =
        lace::Sequence::create(lace::RotateTo::create(0.05f, 10), lace::RotateTo::create(0.1f, -10),
                               lace::RotateTo::create(0.05f, 0));
    _action = lace::RepeatForever::create(
        lace::Sequence::create(lace::Repeat::create(swing, 2), lace::DelayTime::create(1.5f)));
}

void HintWiggle::start(lace::Node* tool) {
    stop();
    if (tool) tool->runAction(_action.get());
}

lace::Node* HintWiggle::stop() {
    lace::Node* tool = _action->getTarget();
    if (tool) tool->stopAction(_action.get());
    return tool;
}
