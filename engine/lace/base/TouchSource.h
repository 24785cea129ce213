// What makes a touch: a finger, or a mouse button or a pen held down. A finger hides what lies
// under it and a pointer does not, so a game may hold things differently under each.
#pragma once

namespace lace {

enum class TouchSource { FINGER, MOUSE, PEN };

}  // namespace lace
