// Small GL helpers and the count of GL objects alive. No GL types leak out of
// lace's headers, so the game never needs a GL header.
//
// Every texture, program and framebuffer the renderer makes is counted while
// it lives; a program at exit calls logGLResourcesAlive() to name leaks.
// Each view's context gets a generation number: an object made in a context
// that has since ended is forgotten, not deleted, as that context took it along.
#pragma once

#include <cstdint>

namespace lace {

// The GL error pending (GL_NO_ERROR, 0, when none), and clears it.
uint32_t getGLError();

// Depth and stencil bits of the current view's screen (0 without a view).
void getScreenBufferBits(int* depthBits, int* stencilBits);

struct GLResourceCounts {
    long textures = 0;
    long programs = 0;
    long framebuffers = 0;
    // What the textures alive hold, 4 bytes a texel (every texture is RGBA8).
    long long textureBytes = 0;
};
GLResourceCounts getGLResourceCounts();
// Logs one line for each kind of GL object still alive; returns how many are.
long logGLResourcesAlive();

namespace gl {
// Whether a list of extension names one space apart (GL's or EGL's) holds name, whole.
bool hasExtension(const char* list, const char* name);
// Whether a view's context is current and open.
bool hasContext();
// The generation of the context current now (0 when none).
uint64_t contextGeneration();
// For views: a fresh context became current / the context went away.
void contextCreated(uint64_t* generation);
void contextMadeCurrent(uint64_t generation);
void contextLost(uint64_t generation);
// For the objects counted above.
void countTextures(int delta);
void countTextureBytes(long long delta);
void countPrograms(int delta);
void countFramebuffers(int delta);
}  // namespace gl

}  // namespace lace
