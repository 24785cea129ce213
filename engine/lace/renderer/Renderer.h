// The renderer: a queue of draw commands executed in order.
//
// How it works: nodes queue commands while they are visited; render()
// executes the queue now. A quad command carries its four vertices already
// in world coordinates, its texture, its program state's uniform values as
// they were when it was queued, its blend, the projection and the clip in
// force then. Consecutive quads that share texture, program, uniform values,
// blend, projection and clip go out as one draw call. A quad that reaches no
// pixel of its target within its clip (scrolled out of a clipped view, off the
// frame) is not drawn and does not break a batch, so what lies outside costs no
// draw calls. A custom command runs a callback in its place in the queue.
//
// Targets: the screen (the current view's framebuffer, the whole frame as
// viewport, a projection of the visible rectangle) is the bottom of a stack; a render texture
// pushes itself between begin and end. Pushing or popping a target first executes what is queued,
// so commands always reach the target they were queued for.
//
// Counters: draw calls, vertices and quads since the frame began, and the screen's
// covered area (each quad drawn to the screen, clipped to the frame and its scissor, in
// frame pixels: overdraw read from outside); clearing the screen (the first thing a
// frame does) starts a new frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "lace/base/Color.h"
#include "lace/base/Geometry.h"
#include "lace/base/Ref.h"

namespace lace {

class GLProgramState;
class Texture2D;
struct UniformValues;

struct V3F_C4B_T2F {
    Vec3 vertices;
    Color4B colors;
    float u = 0, v = 0;
};

// Corners of a quad, in the order the renderer's index pattern expects.
struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F bl, br, tl, tr;
};

// A scissor rectangle in the current target's pixels.
struct ClipState {
    bool enabled = false;
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ClipState& o) const {
        return enabled == o.enabled &&
               (!enabled || (x == o.x && y == o.y && width == o.width && height == o.height));
    }
};

struct QuadCommand {
    V3F_C4B_T2F_Quad quad;
    RefPtr<Texture2D> texture;  // null draws untextured (the program must not sample)
    RefPtr<GLProgramState> programState;
    std::shared_ptr<const UniformValues> uniforms;  // captured when queued
    BlendFunc blend;
    Mat4 projection;
    ClipState clip;
    // The target pixels this quad paints opaquely whatever lies below (enabled when known):
    // what quads before it in the same render would draw there cannot show.
    ClipState opaque;
    // Set by the renderer: the quad is drawn in these parts of its clip (none: all of it).
    uint32_t firstPart = 0, partCount = 0;
};

struct CustomCommand {
    // Runs with the target's framebuffer and viewport bound; projection and clip as queued.
    std::function<void(const Mat4& projection)> func;
    Mat4 projection;
    ClipState clip;
};

class Renderer {
public:
    static constexpr uint32_t CLEAR_COLOR = 0x00004000;    // GL_COLOR_BUFFER_BIT
    static constexpr uint32_t CLEAR_DEPTH = 0x00000100;    // GL_DEPTH_BUFFER_BIT
    static constexpr uint32_t CLEAR_STENCIL = 0x00000400;  // GL_STENCIL_BUFFER_BIT
    static constexpr uint32_t CLEAR_ALL = CLEAR_COLOR | CLEAR_DEPTH | CLEAR_STENCIL;

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer the director draws with (one per process).
    static Renderer* getInstance();

    // Clears the current target (after executing what is queued for it).
    void clear(const Color4F& color = Color4F(0, 0, 0, 1), uint32_t mask = CLEAR_ALL);

    // Queues a quad with the projection and clip in force now; the program state's uniform
    // values are taken now. blend picks the texture's default when not given.
    // When only part of the quad can change pixels, shown gives that part's four world
    // corners: the draw is clipped to the target pixels whose centres fall inside them, and
    // dropped when none is left. The vertices stay as given, so every pixel
    // drawn comes out exactly as without the clip.
    // opaque, when given, are the corners of an upright rectangle the quad paints opaquely
    // whatever lies below (alpha 1 under a blend whose destination factor is then 0): a quad
    // queued before it in the same render skips the pixels it covers (drawn in pieces around
    // them).
    // shown may also be several parts (4 corners each, shownParts of them, upright and
    // partitioning the rows they span): each is clipped so, and the quad drawn in those.
    void addQuad(const V3F_C4B_T2F_Quad& quad, Texture2D* texture, GLProgramState* state,
                 const BlendFunc& blend, const Vec3* shown = nullptr, const Vec3* opaque = nullptr,
                 size_t shownParts = 1);
    void addCommand(QuadCommand command);  // projection and clip as filled in by the caller
    void addCustom(std::function<void(const Mat4& projection)> func);
    void addCommand(CustomCommand command);

    // Executes the queue now.
    void render();
    size_t getQueuedCommandCount() const { return _queue.size(); }

    // The projection of the current target.
    const Mat4& getProjection() const;
    void setProjection(const Mat4& projection);
    void pushProjection();
    void popProjection();

    // Clips what is queued until the matching pop to rect (world coordinates of the current
    // target), intersected with the clip already in force.
    void pushScissor(const Rect& worldRect);
    void popScissor();
    const ClipState& getClip() const;

    // For render textures: draw into framebuffer, viewport (0, 0, width, height), projection.
    // painted: the pixels that may hold anything but transparent black so far (disabled:
    // none). popTarget gives them back grown by what was drawn: each quad's pixel bounds
    // within its clip, the whole target for a custom command or a clear to another colour;
    // a clear to transparent black starts them anew.
    void pushTarget(uint32_t framebuffer, int width, int height, const Mat4& projection,
                    const ClipState& painted = ClipState());
    ClipState popTarget();
    bool isRenderingToScreen() const { return _targets.size() <= 1; }

    // Since the frame began.
    unsigned getDrawCalls() const { return _drawCalls; }
    unsigned getDrawnVertices() const { return _drawnVertices; }
    unsigned getDrawnQuads() const { return _drawnVertices / 4; }
    double getCoveredArea() const { return _coveredArea; }
    void resetStats();

    // Forgets GL objects of an ended context (the next draw makes new ones).
    void contextLost();

private:
    struct Target {
        uint32_t framebuffer = 0;
        bool screen = false;
        int x = 0, y = 0, width = 0, height = 0;  // viewport in pixels
        std::vector<Mat4> projections;
        std::vector<ClipState> clips;
        ClipState painted;  // render textures: see pushTarget
    };
    struct Command {
        bool custom = false;
        QuadCommand quad;
        CustomCommand customCmd;
    };

    Target& top();
    const Target& top() const;
    void refreshScreenTarget();
    void bindTarget(const Target& t);
    void applyClip(const ClipState& clip);
    // How a quad is drawn: whole, or split into pieces (its parts, less what a later quad
    // hides: none when all of it is hidden), given by index into a list of clips.
    struct Pieces {
        bool split = false;
        bool unseen = false;  // reaches no pixel of the target within its clip: not drawn
        uint32_t first = 0, count = 0;
    };

    void drawBatch(const QuadCommand& first, size_t firstQuad, size_t quads);
    double screenArea(const QuadCommand& c) const;
    // Grows the target's painted pixels by what quads [first, first + count) of the segment
    // starting at segmentStart draw (within clip, when given).
    void notePainted(const std::vector<Command>& queue, size_t first, size_t count,
                     const ClipState* clip);
    // The target pixels whose centres fall inside the bounds of the four points, within the
    // target and the clip given; false when there are none.
    bool pixelsInside(const Vec3* corners, const Mat4& projection, const ClipState& within,
                      ClipState* out);
    static std::vector<Pieces> findPieces(const std::vector<Command>& queue,
                                          const std::vector<ClipState>& parts, size_t begin,
                                          size_t end, const Target& target,
                                          std::vector<ClipState>* clips);
    [[nodiscard]] bool ensureBuffers();

    std::vector<Target> _targets;
    std::vector<Command> _queue;
    std::vector<ClipState> _parts;  // of the queued quads drawn in parts
    std::vector<V3F_C4B_T2F> _vertexScratch;
    uint32_t _vbo = 0, _ibo = 0;
    uint64_t _generation = 0;
    Rect _screenVisible;
    unsigned _drawCalls = 0;
    unsigned _drawnVertices = 0;
    double _coveredArea = 0;
};

}  // namespace lace
