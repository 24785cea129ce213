// What each step of a wedding needs of the host, one row a step (StepRegistry.cpp): how it
// is made, how the next button stands while it is current, the shared background it shows
// on, whether the host's own look goes, and the progress it marks. The host reads the row
// when it makes, shows and lets go of the step; no step touches the host's widgets itself.
#pragma once

#include <optional>

#include "GameData.h"
#include "framework/StepId.h"

class Step;

enum class NextButton {
    Host,    // in its place: a press shows the waiting step
    Raised,  // 170 higher while the step is current, and its presses are the step's own
};

// When the row's game step and progress mark are stored.
enum class Marks {
    Never,
    WhenMade,   // right before the step is made
    WhenShown,  // when it becomes current, before its own first-shown work
    WhenDone,   // when the step says its work counts (GameControl::markDone)
};

struct StepRow {
    StepId id;
    Step* (*make)();
    NextButton next;
    const char* background;  // the host's background from the step's showing on; null: kept
    bool hidesHostLook;      // the host's background and more-games button hidden meanwhile
    Marks marks;
    GameStep gameStep;
    std::optional<Progress> progress;
};

const StepRow& stepRow(StepId id);
// The needs of a step made outside the registry (the tests' own steps): none.
const StepRow& plainRow();
