/*
 * Keeps the renderer's process-wide GL bookkeeping: counts of live objects and the generation
 * number of the current context. Objects record the generation they were made in and compare it
 * later, to learn whether their GL names still mean anything. The counts are plain sums of the
 * deltas passed in, so each creation needs its matching negative call.
 */
#include "lace/renderer/GLUtils.h"

#include <GLES2/gl2.h>

#include <cstring>

#include "lace/base/Log.h"
#include "lace/renderer/RenderScreen.h"

namespace lace {

namespace {
long g_textures = 0, g_programs = 0, g_framebuffers = 0;
long long g_textureBytes = 0;
// Starts at 1 because 0 stands for no current context.
uint64_t g_nextGeneration = 1;
uint64_t g_current = 0;
}  // namespace

uint32_t getGLError() {
    if (!gl::hasContext()) return GL_NO_ERROR;
    return glGetError();
}

void getScreenBufferBits(int* depthBits, int* stencilBits) {
    GLint depth = 0, stencil = 0;
    RenderScreen* screen = RenderScreen::getCurrent();
    if (screen && gl::hasContext()) {
        // The screen's framebuffer stays bound afterwards.
        glBindFramebuffer(GL_FRAMEBUFFER, screen->getScreenFramebuffer());
        glGetIntegerv(GL_DEPTH_BITS, &depth);
        glGetIntegerv(GL_STENCIL_BITS, &stencil);
    }
    if (depthBits) *depthBits = depth;
    if (stencilBits) *stencilBits = stencil;
}

GLResourceCounts getGLResourceCounts() {
    GLResourceCounts c;
    c.textures = g_textures;
    c.textureBytes = g_textureBytes;
    c.programs = g_programs;
    c.framebuffers = g_framebuffers;
    return c;
}

long logGLResourcesAlive() {
    if (g_textures) logWarning("GL objects alive at exit: %ld texture(s)", g_textures);
    if (g_programs) logWarning("GL objects alive at exit: %ld program(s)", g_programs);
    if (g_framebuffers) logWarning("GL objects alive at exit: %ld framebuffer(s)", g_framebuffers);
    return g_textures + g_programs + g_framebuffers;
}

namespace gl {
// A hit counts only between spaces or the list's ends, so GL_EXT_foo is not found in
// "GL_EXT_foobar"; the search then goes on behind it.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}
bool hasContext() {
    return g_current != 0;
}
uint64_t contextGeneration() {
    return g_current;
}
void contextCreated(uint64_t* generation) {
    *generation = g_nextGeneration++;
}
void contextMadeCurrent(uint64_t generation) {
    g_current = generation;
}
// Losing a context that is not the current one leaves the current one in force.
void contextLost(uint64_t generation) {
    if (g_current == generation) g_current = 0;
}
void countTextures(int delta) {
    g_textures += delta;
}
void countTextureBytes(long long delta) {
    g_textureBytes += delta;
}
void countPrograms(int delta) {
    g_programs += delta;
}
void countFramebuffers(int delta) {
    g_framebuffers += delta;
}
}  // namespace gl

}  // namespace lace
