// What every plan looks at: the screen on show and the targets the framework itself puts
// there (the host's next button, a dialog's yes). A screen's own targets come from the
// screen's accessors, asked by that screen's plan.
#pragma once

#include <optional>

#include "framework/Step.h"
#include "lace/lace.h"

namespace autoplay {

// Touches reach the screen now (the screens switch input off while something moves).
bool inputOn();

// The host's current step.
::Step* currentStep();

// The host's current step when it is a T.
template <typename T>
T* current() {
    return dynamic_cast<T*>(currentStep());
}

// The first T in the running scene, depth first (screens outside the game's host: the menu).
lace::Node* findInScene(bool (*match)(lace::Node*));
template <typename T>
T* onScreen() {
    return static_cast<T*>(
        findInScene([](lace::Node* n) { return dynamic_cast<T*>(n) != nullptr; }));
}

// The host's next button, once the step has handed over the step that follows.
std::optional<lace::Vec2> hostNext();
// The yes button of the dialog open over the steps, once it has finished opening.
std::optional<lace::Vec2> dialogYes();

}  // namespace autoplay
