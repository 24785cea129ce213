// The one place that knows every step's class: the other screens name steps by StepId.
#include "StepRegistry.h"

#include "BaseDressLayer.h"
#include "CakeLayer.h"
#include "CardsLayer.h"
#include "CeremonyLayer.h"
#include "ManMakeUpLayer.h"
#include "MapLayer.h"
#include "PhotoBoothLayer.h"
#include "WomanMakeUpLayer.h"

namespace {

// Gives a step class's create() the signature StepRow::make asks for: a function returning, say,
// CakeLayer* does not convert to a Step*(*)(). T must derive from Step.
template <typename T>
[[nodiscard]] Step* make() {
    return T::create();
}

// Chooses between the two makeup screens each time the step is made, not when the table is built,
// so GameData must know whose turn it is before make is called.
[[nodiscard]] Step* makeMakeup() {
    if (GameData::isBride()) return WomanMakeUpLayer::create();
    return ManMakeUpLayer::create();
}

using enum NextButton;
using enum Marks;

// clang-format off
const StepRow kRows[] = {
    // id                  make                    next    background       hides  marks      game step            progress
    {StepId::Map,          make<MapLayer>,         Host,   nullptr,         false, Never,     GameStep::NewGame,   std::nullopt},
    {StepId::Makeup,       makeMakeup,             Raised, "makeup.jpg",    false, WhenShown, GameStep::MadeUp,    Progress::DressHouse},
    {StepId::Dressing,     make<BaseDressLayer>,   Host,   "dressup.jpg",   false, WhenDone,  GameStep::Dressed,   Progress::CakeHouse},
    {StepId::Cake,         make<CakeLayer>,        Host,   "cake.jpg",      false, WhenDone,  GameStep::CakeDone,  Progress::CardHouse},
    {StepId::Card,         make<CardsLayer>,       Host,   "card.jpg",      false, WhenDone,  GameStep::CardDone,  Progress::Church},
    {StepId::Ceremony,     make<CeremonyLayer>,    Host,   "weddingbk.jpg", false, WhenMade,  GameStep::Married,   Progress::Wedding},
    {StepId::PhotoBooth,   make<PhotoBoothLayer>,  Host,   nullptr,         true,  Never,     GameStep::NewGame,   std::nullopt},
};
// clang-format on

const StepRow kPlain{StepId::Map, nullptr, Host, nullptr, false, Never, GameStep::NewGame,
                     std::nullopt};

}  // namespace

// Rows are found by id, so their order in the table is free. An id without a row gets kPlain,
// whose make is null: test it before calling.
const StepRow& stepRow(StepId id) {
    for (const StepRow& row : kRows)
        if (row.id == id) return row;
    return kPlain;
}

// kPlain carries StepId::Map like the map's own row, so tell the two apart by make, not by id.
const StepRow& plainRow() {
    return kPlain;
}
