// The screen as the renderer sees it: the framebuffer that stands for it, its size in
// pixels and the part of the design area it shows. A view implements it and becomes the
// current screen when it makes its context current, so the renderer draws the screen
// without knowing views.
#pragma once

#include <cstdint>

#include "lace/base/Geometry.h"

namespace lace {

class RenderScreen {
public:
    // The screen whose context was made current last (null when none is open).
    static RenderScreen* getCurrent();

    // 0 for a window, an offscreen framebuffer headless.
    virtual uint32_t getScreenFramebuffer() const = 0;
    virtual Size getFrameSize() const = 0;
    // The part of the design area inside the frame, in design units.
    virtual Size getVisibleSize() const = 0;
    virtual Vec2 getVisibleOrigin() const = 0;

protected:
    RenderScreen() = default;
    ~RenderScreen() = default;
    static void setCurrent(RenderScreen* screen);
};

}  // namespace lace
