// What each painting and decoration screen shows a child to do next (Hint's gestures): the
// tool to take and where to take it, the item to tap, the next button once the work is done.
// Each asks only what the screen shows a player, through the screen's own accessors.
#pragma once

#include <functional>

#include "life/Hint.h"

class BaseDecorationLayer;
class MakeupTargets;
class ManMakeUpLayer;

namespace hints {

// The bride's makeup, stage by stage: the headband onto the hair, the cleaner and then the
// shower over the face, a mask, the brush over the face, an eye mask, the rinse shower, a
// makeup category, its tool onto its place, the next category; the next button whenever it
// shows (but in the makeup, where it shows from the start).
Hint::Next makeup(const MakeupTargets& screen);
// The groom's grooming: the tool due, over the face; then the next button.
Hint::Next grooming(const ManMakeUpLayer& screen);
// The cake and the card: the first choice, a category, its first item, the brush over the
// picture, the sticker just placed; once something is on it, the next button.
Hint::Next decoration(const BaseDecorationLayer& screen);

}  // namespace hints
