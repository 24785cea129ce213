/*
 * Draws a GL ES 2 screen with no window. One EGL display, set up on first use, is shared by all
 * views of the process, while each view owns its context, an optional pbuffer and the framebuffer
 * that stands for the screen. init builds these in order and end takes them down; a failure
 * halfway through init also goes through end. GL work here first makes the view's own context
 * current, because framebuffer and renderbuffer names mean something only there. A fence left by
 * endFrame is waited on by the next beginFrame, so at most one finished frame is still being
 * rendered when another starts.
 */
#include "lace/view/GLViewHeadless.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include "lace/base/Log.h"
#include "lace/renderer/GLUtils.h"

namespace lace {

namespace {

// What display() found out about EGL, shared by every view. A display of EGL_NO_DISPLAY means no
// view can be opened, and a null createSync means frames are paced with glFinish instead of
// fences.
struct Display {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;         // for contexts without a surface
    EGLConfig pbufferConfig = nullptr;  // for contexts current on a pbuffer
    bool surfaceless = false;           // contexts need no surface
    bool tried = false;
    // EGL_KHR_fence_sync, when the display has it.
    PFNEGLCREATESYNCKHRPROC createSync = nullptr;
    PFNEGLCLIENTWAITSYNCKHRPROC clientWaitSync = nullptr;
    PFNEGLDESTROYSYNCKHRPROC destroySync = nullptr;
};

// Read only in init, so views already open keep the kind of surface they were made with.
bool g_forcePbuffer = false;

// The surface type is a mask of required bits, and 0 requires none. It is passed even then,
// because leaving the attribute out would make EGL ask for window support.
[[nodiscard]] bool chooseConfig(EGLDisplay display, EGLint surfaceType, EGLConfig* config) {
    const EGLint attrs[] = {EGL_RENDERABLE_TYPE,
                            EGL_OPENGL_ES2_BIT,
                            EGL_SURFACE_TYPE,
                            surfaceType,
                            EGL_RED_SIZE,
                            8,
                            EGL_GREEN_SIZE,
                            8,
                            EGL_BLUE_SIZE,
                            8,
                            EGL_ALPHA_SIZE,
                            8,
                            EGL_NONE};
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count has to be checked too.
    return eglChooseConfig(display, attrs, config, 1, &count) && count > 0;
}

// Initialised once and kept for the process: eglTerminate would unload the driver.
Display& display() {
    static Display d;
    if (d.tried) return d;
    // Set before the attempt, so a failure is remembered as well: later calls return the same
    // result without probing or logging again.
    d.tried = true;
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (gl::hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay dpy =
                getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (dpy != EGL_NO_DISPLAY && eglInitialize(dpy, nullptr, nullptr)) {
                d.display = dpy;
                d.surfaceless = gl::hasExtension(eglQueryString(dpy, EGL_EXTENSIONS),
                                                 "EGL_KHR_surfaceless_context");
            }
        }
    }
    // Reached also when the surfaceless platform opened but its contexts still need a surface.
    // That display is kept and not initialised a second time; only when there is none is the
    // default one opened.
    if (d.display == EGL_NO_DISPLAY || !d.surfaceless) {
        // Fallback: any display, with a small pbuffer to make the context current on.
        EGLDisplay dpy =
            d.display != EGL_NO_DISPLAY ? d.display : eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (dpy != EGL_NO_DISPLAY && (dpy == d.display || eglInitialize(dpy, nullptr, nullptr))) {
            d.display = dpy;
            d.surfaceless = false;
        } else {
            d.display = EGL_NO_DISPLAY;
        }
    }
    if (d.display == EGL_NO_DISPLAY) {
        logWarning("GLViewHeadless: no EGL display (error 0x%04X)", eglGetError());
        return d;
    }
    if (gl::hasExtension(eglQueryString(d.display, EGL_EXTENSIONS), "EGL_KHR_fence_sync")) {
        d.createSync =
            reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
        d.clientWaitSync = reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(
            eglGetProcAddress("eglClientWaitSyncKHR"));
        d.destroySync =
            reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
        // createSync alone tells the rest of the code whether fences can be used, so it is cleared
        // unless all three functions were found.
        if (!d.createSync || !d.clientWaitSync || !d.destroySync) d.createSync = nullptr;
    }
    bool haveConfig = chooseConfig(d.display, EGL_PBUFFER_BIT, &d.pbufferConfig);
    // The call stands left of the || so that it runs even when a pbuffer config was found; the
    // other way round, config would stay null. One config of either kind is enough to keep the
    // display.
    if (d.surfaceless) haveConfig = chooseConfig(d.display, 0, &d.config) || haveConfig;
    if (!haveConfig) {
        logWarning("GLViewHeadless: no EGL config for GL ES 2 (error 0x%04X)", eglGetError());
        d.display = EGL_NO_DISPLAY;
    }
    return d;
}

}  // namespace

void GLViewHeadless::setUsePbuffer(bool use) {
    g_forcePbuffer = use;
}

GLViewHeadless* GLViewHeadless::create(int width, int height) {
    auto* view = new GLViewHeadless();
    if (!view->init(width, height)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

GLViewHeadless::~GLViewHeadless() {
    end();
}

bool GLViewHeadless::init(int width, int height) {
    if (width <= 0 || height <= 0) {
        logWarning("GLViewHeadless: bad frame size %dx%d", width, height);
        return false;
    }
    Display& d = display();
    if (d.display == EGL_NO_DISPLAY) return false;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        logWarning("GLViewHeadless: cannot bind the GL ES API (error 0x%04X)", eglGetError());
        return false;
    }
    // A surfaceless display without a config of its own falls back to the pbuffer too.
    const bool pbuffer = !d.surfaceless || !d.config || g_forcePbuffer;
    EGLConfig config = pbuffer ? d.pbufferConfig : d.config;
    if (!config) {
        logWarning("GLViewHeadless: no EGL config for a %s context",
                   pbuffer ? "pbuffer" : "surfaceless");
        return false;
    }
    const EGLint contextAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext ctx = eglCreateContext(d.display, config, EGL_NO_CONTEXT, contextAttrs);
    if (ctx == EGL_NO_CONTEXT) {
        logWarning("GLViewHeadless: cannot create a GL ES 2 context (error 0x%04X)", eglGetError());
        return false;
    }
    // Stored at once because end() returns early without a context; from here on end() can clean
    // up after any failure.
    _context = ctx;
    if (pbuffer) {
        // One pixel is enough: the surface only lets the context become current, and drawing goes
        // to the offscreen framebuffer.
        const EGLint pbufferAttrs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        EGLSurface surface = eglCreatePbufferSurface(d.display, config, pbufferAttrs);
        if (surface == EGL_NO_SURFACE) {
            logWarning("GLViewHeadless: cannot create a pbuffer (error 0x%04X)", eglGetError());
            end();
            return false;
        }
        _surface = surface;
    }
    // Comes before makeContextCurrent, which passes _generation on.
    gl::contextCreated(&_generation);
    if (!makeContextCurrent()) {
        end();
        return false;
    }
    if (!makeFramebuffer(width, height)) {
        end();
        return false;
    }
    // The base version only records the size and refits the design area; the override would build
    // the framebuffer again.
    GLView::setFrameSize(static_cast<float>(width), static_cast<float>(height));
    // The context is already bound, but only this makes the view the one GLView::getCurrent
    // returns.
    makeCurrent();
    return true;
}

bool GLViewHeadless::makeContextCurrent() {
    if (!_context) return false;
    Display& d = display();
    // Without a pbuffer the context is made current on no surface at all, which needs
    // EGL_KHR_surfaceless_context.
    EGLSurface s = _surface ? static_cast<EGLSurface>(_surface) : EGL_NO_SURFACE;
    if (!eglMakeCurrent(d.display, s, s, static_cast<EGLContext>(_context))) {
        logWarning("GLViewHeadless: cannot make the context current (error 0x%04X)", eglGetError());
        return false;
    }
    gl::contextMadeCurrent(_generation);
    return true;
}

bool GLViewHeadless::makeFramebuffer(int width, int height) {
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glGenRenderbuffers(1, &_colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorBuffer);
    // Needs the framebuffer still bound with its colour attached, as the lines above leave it.
    const uint32_t status =
        completeScreenFramebuffer(width, height, &_depthStencilBuffer, &_stencilBuffer);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logWarning("GLViewHeadless: offscreen framebuffer %dx%d incomplete (0x%04X)", width, height,
                   status);
        destroyFramebuffer();
        return false;
    }
    return true;
}

// Needs the view's context current. Names are zeroed afterwards, so a second call deletes nothing.
void GLViewHeadless::destroyFramebuffer() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_colorBuffer) glDeleteRenderbuffers(1, &_colorBuffer);
    if (_depthStencilBuffer) glDeleteRenderbuffers(1, &_depthStencilBuffer);
    if (_stencilBuffer) glDeleteRenderbuffers(1, &_stencilBuffer);
    _framebuffer = _colorBuffer = _depthStencilBuffer = _stencilBuffer = 0;
}

// Sizes are cut to whole pixels before comparing: 800.9 x 600 on an 800 x 600 frame changes
// nothing and keeps the framebuffer.
void GLViewHeadless::setFrameSize(float width, float height) {
    int w = static_cast<int>(width), h = static_cast<int>(height);
    Size now = getFrameSize();
    if (!isOpen() || (w == static_cast<int>(now.width) && h == static_cast<int>(now.height)) ||
        w <= 0 || h <= 0) {
        return;
    }
    if (!makeContextCurrent()) return;
    destroyFramebuffer();
    // The recorded size changes only once a framebuffer of that size is complete.
    if (makeFramebuffer(w, h)) GLView::setFrameSize(static_cast<float>(w), static_cast<float>(h));
}

void GLViewHeadless::present() {
    if (isOpen() && makeContextCurrent()) glFinish();
}

void GLViewHeadless::waitForLastFrame() {
    if (!_lastFrame) return;
    Display& d = display();
    auto sync = static_cast<EGLSyncKHR>(_lastFrame);
    // The flush bit sends the fence to the driver if it is still queued; a wait without a time
    // limit could otherwise never return.
    d.clientWaitSync(d.display, sync, EGL_SYNC_FLUSH_COMMANDS_BIT_KHR, EGL_FOREVER_KHR);
    d.destroySync(d.display, sync);
    _lastFrame = nullptr;
}

void GLViewHeadless::beginFrame() {
    if (!isOpen()) return;
    if (!display().createSync) {
        glFinish();
        return;
    }
    waitForLastFrame();
}

void GLViewHeadless::endFrame() {
    Display& d = display();
    if (!isOpen() || !d.createSync) return;
    // Storing the new fence over an old one would leave the old one undestroyed.
    waitForLastFrame();  // a frame drawn without its begin
    EGLSyncKHR sync = d.createSync(d.display, EGL_SYNC_FENCE_KHR, nullptr);
    // If no fence could be made, the next beginFrame simply does not wait.
    _lastFrame = sync == EGL_NO_SYNC_KHR ? nullptr : sync;
    // The fence only counts once the driver has it.
    glFlush();
}

// Does nothing the second time, so the destructor may follow an explicit end().
void GLViewHeadless::end() {
    if (!_context) return;
    Display& d = display();
    // GL objects can be deleted only with their context current. If that fails they go with the
    // context, which shares them with no other.
    if (makeContextCurrent()) {
        waitForLastFrame();
        releaseEngineGLObjects();
        destroyFramebuffer();
        glFinish();
    }
    // A context that is still current would only be marked for destruction, so it is released
    // first. Afterwards no context is current on this thread, and another view has to be made
    // current before drawing.
    eglMakeCurrent(d.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_surface) eglDestroySurface(d.display, static_cast<EGLSurface>(_surface));
    eglDestroyContext(d.display, static_cast<EGLContext>(_context));
    _surface = nullptr;
    _context = nullptr;
    _framebuffer = _colorBuffer = _depthStencilBuffer = _stencilBuffer = 0;
    gl::contextLost(_generation);
    forgetCurrent();
}

}  // namespace lace
