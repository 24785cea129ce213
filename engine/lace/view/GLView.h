// The view: a GL ES 2 context and the frame it draws into, and how the design
// canvas is fitted to that frame.
//
// How it works: the frame is frameW x frameH pixels. Under NO_BORDER the
// design area is scaled uniformly by s = max(frameW / designW, frameH /
// designH) so that it covers the frame, and centred, so one axis may overflow
// the frame on both sides. The part of the design area that shows is the
// visible rectangle (origin, size) in design units. The renderer draws the
// screen with a projection of the visible rectangle onto the whole frame.
//
// A backend (headless EGL, SDL window) implements the context calls; every
// backend draws the screen into getScreenFramebuffer() (0 for a window). To the
// renderer a view is the RenderScreen it draws the screen into.
#pragma once

#include <cstdint>

#include "lace/base/Geometry.h"
#include "lace/base/Ref.h"
#include "lace/renderer/RenderScreen.h"

namespace lace {

class Image;

enum class ResolutionPolicy {
    NO_BORDER,  // cover the frame, keep the aspect, crop the overflow equally on both sides
};

class GLView : public Ref, public RenderScreen {
public:
    ~GLView() override;

    // The view whose context was made current last (null when none is open).
    static GLView* getCurrent();

    Size getFrameSize() const override { return _frameSize; }
    // Backends call this when the window changes size; the fit is recomputed.
    virtual void setFrameSize(float width, float height);

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }

    // The part of the design area inside the frame, in design units.
    Size getVisibleSize() const override;
    Vec2 getVisibleOrigin() const override;
    // Frame pixels per design unit.
    float getScale() const { return _scale; }
    // Where the whole design area lands in frame pixels (bottom-left origin, may overflow).
    Rect getViewportRect() const;

    // A point in frame pixels with the origin at the top left, as a touch screen reports it,
    // to scene coordinates: x = origin.x + X / s, y = origin.y + (frameH - Y) / s.
    Vec2 screenToScene(const Vec2& pixelsTopLeftOrigin) const;

    // Makes this view's context current on the calling thread and the current view.
    void makeCurrent();
    // Shows the frame drawn so far (a window swaps buffers; headless only finishes).
    virtual void present() = 0;
    // The director's drawing of a frame lies between these. Headless, a frame does not start
    // before the one before it is finished, so frames queued faster than the GPU draws them
    // do not pile up; a window is paced by its buffer swaps and does nothing here.
    virtual void beginFrame() {}
    virtual void endFrame() {}
    // The frame as an upright RGBA image (row 0 at the top), premultiplied and flagged: what
    // is queued is drawn first, then the screen framebuffer is read.
    [[nodiscard]] bool readFramePixels(Image* image);
    // Releases the context; the view cannot draw afterwards.
    virtual void end() = 0;
    virtual bool isOpen() const = 0;

    // The framebuffer that stands for the screen: 0 for a window, an offscreen one headless.
    uint32_t getScreenFramebuffer() const override { return 0; }

protected:
    GLView() = default;
    // Backend part of makeCurrent.
    [[nodiscard]] virtual bool makeContextCurrent() = 0;
    // Backends call this from end() while their context is still current: the engine's own
    // GL objects (the renderer's buffers, shared program states, cached programs) go first.
    void releaseEngineGLObjects();
    // Backends call this from end() so nothing draws through a dead context.
    void forgetCurrent();
    // For backends whose screen is an offscreen framebuffer, with it bound and its colour
    // attached: depth and stencil join it (one packed renderbuffer where the driver has that,
    // else two), and once complete it is cleared to opaque black under a viewport of its size.
    // Returns its status (GL_FRAMEBUFFER_COMPLETE when it can be drawn into).
    static uint32_t completeScreenFramebuffer(int width, int height, uint32_t* depthStencilBuffer,
                                              uint32_t* stencilBuffer);

private:
    void updateFit();

    Size _frameSize;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::NO_BORDER;
    float _scale = 1.0f;
};

}  // namespace lace
