/*
 * Answers questions about the present moment: whether input is on, which step is current, where a
 * button can be pressed. Nothing is kept between calls, so plans can ask every frame. A missing
 * host or dialog gives an empty result, which keeps the asking step waiting.
 */
#include "autoplay/Targets.h"

#include "Autoplay.h"
#include "GameControl.h"
#include "framework/Dialog.h"
#include "framework/StepHost.h"

namespace autoplay {

namespace {

lace::Node* findFirst(lace::Node* root, bool (*match)(lace::Node*)) {
    if (!root) return nullptr;
    if (match(root)) return root;
    for (lace::Node* c : root->getChildren())
        if (lace::Node* n = findFirst(c, match)) return n;
    return nullptr;
}

StepHost* host() {
    return GameControl::getInstance().getStepHost();
}

}  // namespace

bool inputOn() {
    return lace::Director::getInstance()->getEventDispatcher()->isEnabled();
}

::Step* currentStep() {
    StepHost* h = host();
    return h ? h->getCurrentStep() : nullptr;
}

lace::Node* findInScene(bool (*match)(lace::Node*)) {
    return findFirst(lace::Director::getInstance()->getRunningScene(), match);
}

std::optional<lace::Vec2> hostNext() {
    StepHost* h = host();
    // Without a pending step the button is withheld even if it already exists.
    if (!h || !h->getNextBtn() || !h->getPendingStep()) return std::nullopt;
    return Autoplay::pressPoint(h->getNextBtn());
}

std::optional<lace::Vec2> dialogYes() {
    // The static cast relies on the match having tested the type; a null host simply finds no
    // dialog.
    auto* dialog = static_cast<Dialog*>(
        findFirst(host(), [](lace::Node* n) { return dynamic_cast<Dialog*>(n) != nullptr; }));
    if (!dialog || dialog->isBusy()) return std::nullopt;
    return Autoplay::pressPoint(dialog->getBtnYes());
}

}  // namespace autoplay
