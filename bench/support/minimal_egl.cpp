// The least a headless GL ES 2 program can do to show one frame: an EGL display and context
// without a surface, a 1080 x 1920 framebuffer cleared, one quad drawn with a program of
// its own, a pixel read back, the context destroyed. bench_run compares the game's start
// to exit against it. Exit status 0 when the quad's colour came back.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

int main() {
    // An EGL extension function, so its address is asked for at run time instead of being linked.
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) return 1;
    EGLDisplay display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return 1;
    eglBindAPI(EGL_OPENGL_ES_API);
    // The surface type is 0 because the default asks for window support, which a display without a
    // window system need not offer.
    const EGLint configAttrs[] = {EGL_RENDERABLE_TYPE,
                                  EGL_OPENGL_ES2_BIT,
                                  EGL_SURFACE_TYPE,
                                  0,
                                  EGL_RED_SIZE,
                                  8,
                                  EGL_GREEN_SIZE,
                                  8,
                                  EGL_BLUE_SIZE,
                                  8,
                                  EGL_ALPHA_SIZE,
                                  8,
                                  EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed with no match at all, so the count is checked as well.
    if (!eglChooseConfig(display, configAttrs, &config, 1, &count) || count < 1) return 1;
    const EGLint contextAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttrs);
    if (context == EGL_NO_CONTEXT) return 1;
    // With no surface there is no default framebuffer to draw to; the one made below takes its
    // place.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);

    GLuint framebuffer = 0, color = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    // Eight bits a channel keep the colour precise enough for the final check; core ES 2 promises
    // just 16-bit colour renderbuffers.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, 1080, 1920);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glViewport(0, 0, 1080, 1920);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    const char* vertex = "attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }";
    const char* fragment =
        "precision mediump float; void main() { gl_FragColor = vec4(1.0, 0.5, 0.2, 1.0); }";
    GLuint vs = glCreateShader(GL_VERTEX_SHADER);
    glShaderSource(vs, 1, &vertex, nullptr);
    glCompileShader(vs);
    GLuint fs = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(fs, 1, &fragment, nullptr);
    glCompileShader(fs);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Takes effect at link time, so it has to come before glLinkProgram.
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    glUseProgram(program);
    // In strip order and clip space: the quad covers x 270 to 810 and y 480 to 1440, so the centre
    // pixel lies inside it.
    const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glEnableVertexAttribArray(0);
    // No buffer is bound, so GL reads straight from quad, which must stay alive until the draw
    // call.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    unsigned char pixel[4] = {};
    glReadPixels(540, 960, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);

    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    // 1.0 comes back as 255 and 0.5 as 127 or 128, with some room for precision; the cleared black
    // would give 0 and fail.
    return pixel[0] == 255 && pixel[1] > 120 && pixel[1] < 135 ? 0 : 1;
}
