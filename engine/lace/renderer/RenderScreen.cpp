/*
 * Holds the one pointer to the current screen, which it does not own.
 */
#include "lace/renderer/RenderScreen.h"

namespace lace {

namespace {
RenderScreen* g_current = nullptr;
}

RenderScreen* RenderScreen::getCurrent() {
    return g_current;
}

void RenderScreen::setCurrent(RenderScreen* screen) {
    g_current = screen;
}

}  // namespace lace
