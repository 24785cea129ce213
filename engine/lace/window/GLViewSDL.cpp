/*
 * Opens an SDL window with a GL ES 2 context, gives the game an offscreen framebuffer to draw into
 * and copies that frame, scaled into a letterbox, to the window. Setup runs from create() through
 * init(): the window and context come first, then the framebuffer and the small blit program,
 * which both need a current context. After that present() shows frames while pollEvents() feeds
 * SDL events to the input translator, which updateSizes() keeps informed of the window, drawable
 * and frame sizes. The push methods put made-up input on the same SDL queue, so it takes the same
 * path as real input. end() takes everything down and can be called more than once.
 */
#include "lace/window/GLViewSDL.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "lace/base/Log.h"
#include "lace/platform/Image.h"
#include "lace/window/SDLInput.h"
#include "lace/window/SDLLog.h"
#include "lace/platform/WindowFit.h"
#include "lace/renderer/GLUtils.h"

namespace lace {

namespace {

// Returns 0 on failure, after logging the compiler's message and deleting the shader, so the
// caller has nothing to clean up for a failed one.
GLuint compileShader(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[512] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        logWarning("GLViewSDL: cannot compile the window's shader: %s", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The frame holds premultiplied colour over nothing; the window shows it over black, opaque,
// so that a compositor never sees through the game.
const char* kBlitVertex =
    "attribute vec2 a_position;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "    v_texCoord = a_position * 0.5 + 0.5;\n"
    "    gl_Position = vec4(a_position, 0.0, 1.0);\n"
    "}\n";
const char* kBlitFragment =
    "precision mediump float;\n"
    "uniform sampler2D u_frame;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "    gl_FragColor = vec4(texture2D(u_frame, v_texCoord).rgb, 1.0);\n"
    "}\n";

// What the window draw changes, put back afterwards for whoever draws next.
struct SavedGLState {
    // Held as GLint because glGetIntegerv writes that type; the destructor casts them back to the
    // unsigned types the bind calls take.
    GLint framebuffer = 0, program = 0, activeTexture = 0, texture = 0, arrayBuffer = 0;
    GLint viewport[4] = {};
    GLboolean blend = GL_FALSE, scissor = GL_FALSE;
    SavedGLState() {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        // The active unit must be read before switching to unit 0. The blit uses unit 0, so it is
        // that unit's texture binding that is saved.
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_VIEWPORT, viewport);
        blend = glIsEnabled(GL_BLEND);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
    }
    // The texture goes back while unit 0 is still active, and only then is the caller's unit
    // selected. In the other order the saved texture would land on the caller's unit and unit 0
    // would keep the frame's texture.
    ~SavedGLState() {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
        glUseProgram(static_cast<GLuint>(program));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        // Enabling is enough: drawWindow() only turns these two off, so a state that was off
        // before is still off.
        if (blend) glEnable(GL_BLEND);
        if (scissor) glEnable(GL_SCISSOR_TEST);
    }
};

}  // namespace

// The input translator exists before the window does, so updateSizes() can use it as soon as
// init() reaches it.
GLViewSDL::GLViewSDL() : _input(std::make_unique<SDLInput>()) {}

GLViewSDL* GLViewSDL::create(const std::string& title, int frameWidth, int frameHeight,
                             const Size& screen) {
    auto* view = new GLViewSDL();
    // A half-built view is dropped through release(), whose destructor runs end(); end() copes
    // with a view that never got a window.
    if (!view->init(title, frameWidth, frameHeight, screen)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

GLViewSDL::~GLViewSDL() {
    end();
}

bool GLViewSDL::init(const std::string& title, int frameWidth, int frameHeight,
                     const Size& screen) {
    // Either both sizes are zero, which asks for the default frame, or both are positive. 0x0 and
    // 720x1280 pass; 720x0 and -1x5 are refused before SDL is touched.
    if (frameWidth < 0 || frameHeight < 0 || (frameWidth == 0) != (frameHeight == 0)) {
        logWarning("GLViewSDL: bad frame size %dx%d", frameWidth, frameHeight);
        return false;
    }
    // A touch screen is read as fingers; SDL must not turn the mouse into a fake finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    routeSDLLog();
    int rc = 0;
    {
        // The inner block ends the capture as soon as the call returns, so the warning below is
        // not written while stderr is still captured.
        StderrCapture quiet("display: ");
        rc = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (rc != 0) {
        logWarning("GLViewSDL: cannot open the display: %s", SDL_GetError());
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing; a window nobody can
    // see is no window (unless that driver was asked for by name).
    const char* driver = SDL_GetCurrentVideoDriver();
    // An empty SDL_VIDEODRIVER counts as not asked for, hence the test of the first character
    // further down.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && *asked)) {
        logWarning("GLViewSDL: no display (SDL found only its '%s' video driver)", driver);
        // end() returns at once when there is no window, so the subsystems opened above have to be
        // closed here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // The window only shows the frame; depth and stencil live with the frame.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    // SDL reads these attributes when it creates the window and the context, so all of them must
    // be set before placeWindow().
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Size frame;
    if (!placeWindow(frameWidth, frameHeight, screen, &frame)) {
        end();
        return false;
    }
    SDL_SetWindowTitle(static_cast<SDL_Window*>(_window), title.c_str());
    // makeFramebuffer() and makeBlitProgram() issue GL calls and rely on placeWindow() having made
    // the context current.
    if (!makeFramebuffer(static_cast<int>(frame.width), static_cast<int>(frame.height)) ||
        !makeBlitProgram()) {
        end();
        return false;
    }
    // Calls the base class directly: the override would rebuild the framebuffer that was just
    // made. It must come before updateSizes(), which passes getFrameSize() on to the input.
    GLView::setFrameSize(frame.width, frame.height);
    // Vsync where the driver offers it; the host paces the frames either way.
    SDL_GL_SetSwapInterval(1);
    updateSizes();
    makeCurrent();
    return true;
}

// Opens the window at the size that fits the display and decides the frame.
bool GLViewSDL::placeWindow(int frameWidth, int frameHeight, const Size& screen, Size* frame) {
    // Falls back in two steps: the display's usable area, then its full bounds, then a fixed
    // 1080x1920, so the fitting below has an area to work with even when SDL reports none.
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        if (SDL_GetDisplayBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 1080, 1920};
    }
    const bool asked = frameWidth > 0;
    const Size asFrame(static_cast<float>(frameWidth), static_cast<float>(frameHeight));
    // Only the proportions of the window are chosen here. With a frame of 720x1280 and a screen of
    // 1600x900, the window takes the 1600:900 shape and the frame is letterboxed inside it;
    // without a screen the window has the frame's own shape.
    const Size shape = !asked                ? Size(kDefaultShapeWidth, kDefaultShapeHeight)
                       : screen.width > 0 ? screen
                                            : asFrame;
    // The upper limit in pixels: the chosen shape's own size when a frame was asked for, otherwise
    // the default maximum. It is turned into window units once the display's density is known.
    const Size largestPixels = asked ? shape : Size(kLargestDefaultWidth, kLargestDefaultHeight);
    const Size area(static_cast<float>(usable.w), static_cast<float>(usable.h));
    // Decorations are known only once the window manager has the window; until then a
    // usual title bar is assumed, and the size is put right when they are known.
    WindowDecorations decorations{32, 4, 4, 4};
    Size size = fitWindow(area, decorations, shape, largestPixels);
    // Created hidden, because the size is still provisional and a GL context must exist before the
    // window is shown.
    SDL_Window* window = SDL_CreateWindow(
        "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(size.width),
        static_cast<int>(size.height),
        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        logWarning("GLViewSDL: cannot open a %dx%d window: %s", static_cast<int>(size.width),
                   static_cast<int>(size.height), SDL_GetError());
        return false;
    }
    // Stored at once, so that when a later step fails, end() finds the window and destroys it.
    _window = window;
    SDL_GLContext context = nullptr;
    {
        StderrCapture quiet("GL driver: ");
        context = SDL_GL_CreateContext(window);
    }
    if (!context) {
        logWarning("GLViewSDL: cannot create a GL ES 2 context: %s", SDL_GetError());
        return false;
    }
    _context = context;
    // Registers the context and fills in _generation. This has to precede makeContextCurrent(),
    // which reports that same number.
    gl::contextCreated(&_generation);
    if (!makeContextCurrent()) return false;

    SDL_ShowWindow(window);
    int top = 0, left = 0, bottom = 0, right = 0;
    bool known = false;
    // Waits at most about 100 ms, 20 rounds of 5 ms, for the window manager to report the borders.
    // Four zeros count as not known yet, so a window that really has no borders uses up the whole
    // wait.
    for (int i = 0; i < 20 && !known; ++i) {
        SDL_PumpEvents();
        known = SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
                (top | left | bottom | right) != 0;
        if (!known) SDL_Delay(5);
    }
    // Pixels per window unit, once shown (a compositor tells the scale only then): above 1
    // on a high-DPI display, whose own pixels the frame then uses.
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    // For example, a window 540 units wide with a drawable 1080 pixels wide has a density of 2.
    // The guards keep a zero width from causing a division by zero or a zero density.
    const float density = w > 0 && pw > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
    // The limit converted to window units: at density 2, 1080x1920 pixels become 540x960 units.
    // Multiplying by the density again below gives a default frame of up to 1080x1920 pixels.
    const Size largest(largestPixels.width / density, largestPixels.height / density);
    decorations = known ? WindowDecorations{top, left, bottom, right} : WindowDecorations{};
    size = fitWindow(area, decorations, shape, largest);
    SDL_SetWindowMinimumSize(window, 90, 90);
    SDL_SetWindowSize(window, static_cast<int>(size.width), static_cast<int>(size.height));
    // Centres the window with its borders and yields the corner of the client area, not of the
    // title bar. With a usable width of 1920 from 0, borders of 4 on both sides and a window 600
    // wide, x is 4 + (1912 - 600) / 2 = 660.
    const int x =
        usable.x + decorations.left +
        (usable.w - decorations.left - decorations.right - static_cast<int>(size.width)) / 2;
    const int y =
        usable.y + decorations.top +
        (usable.h - decorations.top - decorations.bottom - static_cast<int>(size.height)) / 2;
    SDL_SetWindowPosition(window, x, y);

    *frame =
        asked ? asFrame : Size(std::round(size.width * density), std::round(size.height * density));
    log("GLViewSDL: window %dx%d at (%d, %d) in a usable area of %dx%d at (%d, %d), "
        "decorations %d %d %d %d; frame %dx%d",
        static_cast<int>(size.width), static_cast<int>(size.height), x, y, usable.w, usable.h,
        usable.x, usable.y, decorations.top, decorations.left, decorations.bottom,
        decorations.right, static_cast<int>(frame->width), static_cast<int>(frame->height));
    return true;
}

// Leaves the new framebuffer bound on success. On failure it deletes whatever was created and
// leaves all four names at 0.
bool GLViewSDL::makeFramebuffer(int width, int height) {
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glGenTextures(1, &_colorTexture);
    glBindTexture(GL_TEXTURE_2D, _colorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // No mipmaps are made, so the minifying filter has to be one without them. Clamping is also
    // what GL ES 2 requires for sizes that are not powers of two, and it keeps the opposite edge
    // from bleeding in when the frame is scaled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colorTexture, 0);
    const uint32_t status =
        completeScreenFramebuffer(width, height, &_depthStencilBuffer, &_stencilBuffer);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logWarning("GLViewSDL: frame %dx%d incomplete (0x%04X)", width, height, status);
        destroyFramebuffer();
        return false;
    }
    return true;
}

// Needs the context to be current. Zeroing the names makes a second call harmless.
void GLViewSDL::destroyFramebuffer() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_colorTexture) glDeleteTextures(1, &_colorTexture);
    if (_depthStencilBuffer) glDeleteRenderbuffers(1, &_depthStencilBuffer);
    if (_stencilBuffer) glDeleteRenderbuffers(1, &_stencilBuffer);
    _framebuffer = _colorTexture = _depthStencilBuffer = _stencilBuffer = 0;
}

bool GLViewSDL::makeBlitProgram() {
    GLuint vs = compileShader(GL_VERTEX_SHADER, kBlitVertex);
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, kBlitFragment);
    // One shader may have compiled although the other failed; the survivor is deleted here.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // A binding takes effect only at the next link, so it must come before glLinkProgram.
    // drawWindow() counts on the position being attribute 0.
    glBindAttribLocation(program, 0, "a_position");
    glLinkProgram(program);
    // While attached, the shaders are only marked for deletion; GL frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        logWarning("GLViewSDL: cannot link the window's shader");
        glDeleteProgram(program);
        return false;
    }
    _blitProgram = program;
    _blitSampler = glGetUniformLocation(program, "u_frame");
    return true;
}

// Rebuilds the framebuffer at the new size. Sizes are cut to whole pixels before comparing, so
// 720.9 counts as 720 and leaves an existing 720 frame alone. A rebuild discards the frame's
// contents and may change its GL name, so a value from getScreenFramebuffer() should not be kept
// across this call.
void GLViewSDL::setFrameSize(float width, float height) {
    int w = static_cast<int>(width), h = static_cast<int>(height);
    Size now = getFrameSize();
    if (!isOpen() || (w == static_cast<int>(now.width) && h == static_cast<int>(now.height)) ||
        w <= 0 || h <= 0 || !makeContextCurrent()) {
        return;
    }
    destroyFramebuffer();
    // The recorded size changes only once a framebuffer of that size is complete.
    if (makeFramebuffer(w, h)) GLView::setFrameSize(static_cast<float>(w), static_cast<float>(h));
    updateSizes();
}

// Gives an empty size without a window, and the size in window units when SDL reports no usable
// pixel size.
Size GLViewSDL::getDrawableSize() const {
    auto* window = static_cast<SDL_Window*>(_window);
    if (!window) return Size();
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    if (pw <= 0 || ph <= 0) {
        pw = w;
        ph = h;
    }
    return Size(static_cast<float>(pw), static_cast<float>(ph));
}

// Uses the same inputs as drawWindow(), so the rectangle matches where the frame is actually
// drawn.
Rect GLViewSDL::getLetterbox() const {
    return letterbox(getDrawableSize(), getFrameSize());
}

// Must follow each change of window or frame size; otherwise the input would keep working with
// outdated sizes.
void GLViewSDL::updateSizes() {
    auto* window = static_cast<SDL_Window*>(_window);
    if (!window) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    _input->setSizes(Size(static_cast<float>(w), static_cast<float>(h)), getDrawableSize(),
                     getFrameSize());
}

// Tells the GL bookkeeping which context is current only after SDL has really switched. The
// methods that touch GL outside setup call this first and give up their GL work when it fails.
bool GLViewSDL::makeContextCurrent() {
    if (!_context) return false;
    if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window),
                           static_cast<SDL_GLContext>(_context)) != 0) {
        logWarning("GLViewSDL: cannot make the context current: %s", SDL_GetError());
        return false;
    }
    gl::contextMadeCurrent(_generation);
    return true;
}

// Paints the window's back buffer without showing it, so present() and readWindowPixels() share
// one picture. The context must already be current.
void GLViewSDL::drawWindow() {
    const Size drawable = getDrawableSize();
    const Rect box = letterbox(drawable, getFrameSize());
    // Its destructor puts the caller's state back when this method returns, including the
    // framebuffer the game was drawing to.
    SavedGLState saved;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A scissor box left by the game would limit the clear as well as the draw, and the bars would
    // not be fully painted.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glViewport(0, 0, static_cast<GLsizei>(drawable.width), static_cast<GLsizei>(drawable.height));
    glClearColor(kBarRed / 255.0f, kBarGreen / 255.0f, kBarBlue / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // GL counts rows from the bottom; the letterbox from the top.
    glViewport(static_cast<GLint>(box.origin.x),
               static_cast<GLint>(drawable.height - box.origin.y - box.size.height),
               static_cast<GLsizei>(box.size.width), static_cast<GLsizei>(box.size.height));
    glUseProgram(_blitProgram);
    glBindTexture(GL_TEXTURE_2D, _colorTexture);
    glUniform1i(_blitSampler, 0);
    // With no buffer bound, the pointer given below is read as client memory. Were one bound, the
    // address of the corners would be taken as an offset into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // A strip in the order bottom left, bottom right, top left, top right. The vertex shader
    // halves each coordinate and adds 0.5, so (-1, -1) samples the texture at (0, 0) and (1, 1) at
    // (1, 1).
    static const GLfloat corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLint attributes = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    // Arrays the game left enabled would otherwise still belong to this draw and could refer to
    // data that does not cover four vertices.
    for (GLint i = 1; i < attributes; ++i)
        glDisableVertexAttribArray(static_cast<GLuint>(i));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);
}

// Does nothing once the view is closed. The swap may block until the next refresh, because init()
// asks for a swap interval of 1.
void GLViewSDL::present() {
    if (!isOpen() || !makeContextCurrent()) return;
    drawWindow();
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(_window));
}

bool GLViewSDL::readWindowPixels(Image* image) {
    if (!image || !isOpen() || !makeContextCurrent()) return false;
    // Draws again rather than relying on what was last shown: after a swap the contents of the
    // back buffer are undefined. No swap follows, so the visible window does not change.
    drawWindow();
    const Size drawable = getDrawableSize();
    const int w = static_cast<int>(drawable.width), h = static_cast<int>(drawable.height);
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    // drawWindow() has already put the caller's framebuffer back, so the window's has to be bound
    // again for the read.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (glGetError() != GL_NO_ERROR) {
        logWarning("GLViewSDL: reading the window failed");
        return false;
    }
    std::vector<unsigned char> upright(pixels.size());
    const size_t row = static_cast<size_t>(w) * 4;
    // GL returns the bottom row first and the image wants the top row first. With a height of 3,
    // row 0 is copied from row 2, row 1 from itself and row 2 from row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(&upright[static_cast<size_t>(y) * row],
                    &pixels[static_cast<size_t>(h - 1 - y) * row], row);
    for (size_t i = 3; i < upright.size(); i += 4)
        upright[i] = 255;  // the window is opaque, whatever its buffer keeps in alpha
    return image->initWithRawData(upright.data(), w, h, false);
}

// The window pointer marks whether there is anything to end, so the destructor may call this after
// an explicit end().
void GLViewSDL::end() {
    if (!_window) return;
    if (_context) {
        // GL objects can be deleted only while their context is current. If it cannot be made
        // current, the deletions are skipped and the names are just cleared below, since they mean
        // nothing without the context.
        if (makeContextCurrent()) {
            releaseEngineGLObjects();
            destroyFramebuffer();
            if (_blitProgram) glDeleteProgram(_blitProgram);
            glFinish();
        }
        _blitProgram = 0;
        _framebuffer = _colorTexture = _depthStencilBuffer = _stencilBuffer = 0;
        // The context is detached before it is deleted, and the window is destroyed last because
        // the context was made for it.
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window), nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
        _context = nullptr;
        // Comes after the deletion and carries the generation, so the bookkeeping can tell which
        // context is gone.
        gl::contextLost(_generation);
    }
    SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
    _window = nullptr;
    forgetCurrent();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void GLViewSDL::setIcon(const Image& picture) {
    auto* window = static_cast<SDL_Window*>(_window);
    if (!window || !picture.getData()) return;
    // Works on a copy because SDL expects straight alpha and the caller's picture is const. The
    // division by 4 and the row length of width * 4 below both take the data as four bytes a
    // pixel.
    std::vector<unsigned char> straight(picture.getData(),
                                        picture.getData() + picture.getDataLen());
    if (picture.hasPremultipliedAlpha())
        Image::unpremultiplyPixels(straight.data(), straight.size() / 4);
    // The surface borrows the vector's memory instead of copying it, so the vector must outlive
    // the surface; it does, as the surface is freed before this method returns.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(straight.data(), picture.getWidth(), picture.getHeight(),
                                           32, picture.getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logWarning("GLViewSDL: cannot make the window icon: %s", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
}

// SDL's desktop fullscreen flag includes this bit, so the test recognises both kinds of
// fullscreen.
bool GLViewSDL::isFullscreen() const {
    auto* window = static_cast<SDL_Window*>(_window);
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Asking for the state the window is already in does nothing and logs nothing.
void GLViewSDL::setFullscreen(bool on) {
    auto* window = static_cast<SDL_Window*>(_window);
    if (!window || on == isFullscreen()) return;
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logWarning("GLViewSDL: cannot %s fullscreen: %s", on ? "enter" : "leave", SDL_GetError());
        return;
    }
    log("GLViewSDL: fullscreen %s", on ? "on" : "off");
    updateSizes();
}

// Only the first fetch may wait, for up to timeoutMs; the rest of the queue is then drained
// without waiting. With a timeout of 0 or less it never waits.
void GLViewSDL::pollEvents(WindowInput& out, int timeoutMs) {
    if (!_window) return;
    SDL_Event e;
    bool have = timeoutMs > 0 ? SDL_WaitEventTimeout(&e, timeoutMs) != 0 : SDL_PollEvent(&e) != 0;
    while (have) {
        // SDL sends this event for size changes made by the user and by the program alike, so
        // pushResize() ends up here too. The sizes are updated before the event is handled, so
        // later pointer events in the same batch use the new ones.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            updateSizes();
            const Size d = getDrawableSize();
            log("GLViewSDL: window now %dx%d pixels", static_cast<int>(d.width),
                static_cast<int>(d.height));
        }
        // The toggle is not swallowed: the same event still goes to the input translator.
        if (SDLInput::isFullscreenToggle(e)) setFullscreen(!isFullscreen());
        _input->handle(e, out);
        have = SDL_PollEvent(&e) != 0;
    }
}

namespace {
// Any phase other than BEGAN or MOVED becomes a button release.
Uint32 mouseType(TouchPhase phase) {
    return phase == TouchPhase::BEGAN   ? SDL_MOUSEBUTTONDOWN
           : phase == TouchPhase::MOVED ? SDL_MOUSEMOTION
                                        : SDL_MOUSEBUTTONUP;
}

// "Alt+Return" is Return with the left Alt held; a plain name has no modifier.
bool parseKey(const std::string& name, SDL_Keycode* key, Uint16* mod) {
    std::string rest = name;
    *mod = KMOD_NONE;
    // Searching backwards from position 0 matches only at the very start of the name, so this is a
    // prefix test.
    if (rest.rfind("Alt+", 0) == 0) {
        *mod = KMOD_LALT;
        rest = rest.substr(4);
    }
    *key = SDL_GetKeyFromName(rest.c_str());
    return *key != SDLK_UNKNOWN;
}
}  // namespace

// A negative finger number stands for the mouse in pushFinger().
void GLViewSDL::pushMouse(TouchPhase phase, const Vec2& p) {
    pushFinger(phase, -1, p);
}

// A finger is posted as two events, the touch itself and then a mouse event marked
// SDL_TOUCH_MOUSEID, the pair SDL produces when it derives a mouse from touch. The mouse alone
// posts just the second, with device 0. The point is in window units.
void GLViewSDL::pushFinger(TouchPhase phase, int64_t finger, const Vec2& p) {
    auto* window = static_cast<SDL_Window*>(_window);
    if (!window) return;
    int w = 1, h = 1;
    SDL_GetWindowSize(window, &w, &h);
    int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    Uint32 windowId = SDL_GetWindowID(window);
    bool isFinger = finger >= 0;
    if (isFinger) {
        SDL_Event f{};
        f.type = phase == TouchPhase::BEGAN   ? SDL_FINGERDOWN
                 : phase == TouchPhase::MOVED ? SDL_FINGERMOTION
                                              : SDL_FINGERUP;
        f.tfinger.touchId = 1;
        f.tfinger.fingerId = finger;
        // SDL gives finger positions as fractions of the window: x = 100 in a window 400 wide
        // becomes 0.25. The mouse event below keeps whole window units.
        f.tfinger.x = p.x / static_cast<float>(w);
        f.tfinger.y = p.y / static_cast<float>(h);
        f.tfinger.pressure = phase == TouchPhase::ENDED ? 0.0f : 1.0f;
        f.tfinger.windowID = windowId;
        SDL_PushEvent(&f);
    }
    SDL_Event m{};
    m.type = mouseType(phase);
    if (m.type == SDL_MOUSEMOTION) {
        m.motion.windowID = windowId;
        m.motion.which = isFinger ? SDL_TOUCH_MOUSEID : 0;
        m.motion.state = SDL_BUTTON_LMASK;
        m.motion.x = x;
        m.motion.y = y;
    } else {
        m.button.windowID = windowId;
        m.button.which = isFinger ? SDL_TOUCH_MOUSEID : 0;
        m.button.button = SDL_BUTTON_LEFT;
        m.button.state = m.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        m.button.clicks = 1;
        m.button.x = x;
        m.button.y = y;
    }
    SDL_PushEvent(&m);
}

// Posts only the notification; the window itself is neither minimised nor restored.
void GLViewSDL::pushMinimize(bool minimized) {
    auto* window = static_cast<SDL_Window*>(_window);
    if (!window) return;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window);
    e.window.event = minimized ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&e);
}

bool GLViewSDL::isKeyName(const std::string& name) {
    SDL_Keycode key;
    Uint16 mod;
    return parseKey(name, &key, &mod);
}

// Posts a press and then a release for one call. Returns false and posts nothing when the view is
// closed or the name is unknown; isKeyName() makes the same check of the name without needing a
// window.
bool GLViewSDL::pushKey(const std::string& name) {
    auto* window = static_cast<SDL_Window*>(_window);
    SDL_Keycode key;
    Uint16 mod;
    if (!window || !parseKey(name, &key, &mod)) return false;
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(window);
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    return true;
}

// Unlike the other push methods this really resizes the window and leaves it to SDL to report the
// change. Sizes that are not positive are ignored.
void GLViewSDL::pushResize(int width, int height) {
    auto* window = static_cast<SDL_Window*>(_window);
    if (window && width > 0 && height > 0) SDL_SetWindowSize(window, width, height);
}

}  // namespace lace
