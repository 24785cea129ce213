// The steps of a wedding by name, and when a step asked for is shown. What each step
// needs of the host is its row in the registry (StepRegistry.h).
#pragma once

enum class StepId {
    Map,         // the hub: every stage returns to a new one
    Makeup,      // the bride's makeup or the groom's grooming, for the figure being prepared
    Dressing,
    Cake,
    Card,
    Ceremony,
    PhotoBooth,
};

enum class When {
    Now,           // the swap at once, without the next button or its sound
    OnNextButton,  // waits, the next button shown; its press swaps (with "next.mp3")
    Later,         // waits, the next button hidden; the step that asked swaps with Now
};
