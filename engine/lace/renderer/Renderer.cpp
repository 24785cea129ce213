/*
 * Queues quads and callbacks and draws them in order, merging neighbours of equal state and
 * leaving out large areas that later opaque quads cover. A stack of targets holds the viewport,
 * projections and clips; adding a command copies what is on top, so later pushes and pops do not
 * alter it. At render, a run of quads is uploaded, findPieces works out what of each is seen, and
 * drawBatch issues the calls. The target itself is not part of a command, which is why pushing,
 * popping and clearing a target all render first.
 */
#include "lace/renderer/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "lace/base/Log.h"
#include "lace/renderer/GLProgram.h"
#include "lace/renderer/GLProgramState.h"
#include "lace/renderer/GLUtils.h"
#include "lace/renderer/RenderScreen.h"
#include "lace/renderer/Texture2D.h"

namespace lace {

namespace {
// 16-bit indices reach 65536 vertices: 16384 quads per draw call at most.
constexpr size_t kMaxQuadsPerDraw = 16384;

// Compares bits, so 0.0 and -0.0 differ; that costs a batch but never merges unlike matrices.
bool sameMat4(const Mat4& a, const Mat4& b) {
    return std::memcmp(a.m, b.m, sizeof(a.m)) == 0;
}

// Whether b may go out in the same draw call as a. drawBatch takes all its state from the first
// command, so everything it reads there has to be equal here. A field added to that state must be
// compared here too, or merged quads would be drawn with the wrong one.
bool batchable(const QuadCommand& a, const QuadCommand& b) {
    if (a.texture.get() != b.texture.get() || !(a.blend == b.blend) || !(a.clip == b.clip))
        return false;
    GLProgram* pa = a.programState ? a.programState->getGLProgram() : nullptr;
    GLProgram* pb = b.programState ? b.programState->getGLProgram() : nullptr;
    if (pa != pb) return false;
    // The same snapshot is the quick case. Two states with equal values still batch through the
    // comparison by value, while a missing snapshot matches only another missing one.
    if (a.uniforms != b.uniforms) {
        if (!a.uniforms || !b.uniforms || !(*a.uniforms == *b.uniforms)) return false;
    }
    return sameMat4(a.projection, b.projection);
}

struct Point {
    double x, y;
};

// The area of triangle abc inside the rectangle [x0, x1] x [y0, y1] (Sutherland-Hodgman).
double clippedTriangleArea(const Point& a, const Point& b, const Point& c, double x0, double y0,
                           double x1, double y1) {
    // Shoelace sum; dropping the sign makes the result the same for either winding.
    auto area = [](const Point* p, int n) {
        double twice = 0;
        for (int i = 0; i < n; ++i) {
            const Point& q = p[i];
            const Point& r = p[(i + 1) % n];
            twice += q.x * r.y - r.x * q.y;
        }
        return std::abs(twice) / 2;
    };
    // Cutting a triangle by four edges leaves at most seven corners. The clip loop also stops once
    // eight are stored, and one pass adds at most two, so nine places are enough.
    Point poly[9] = {a, b, c};
    int n = 3;
    double minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    double minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    // Most of the work is avoided for a triangle wholly inside, whose full area counts, or wholly
    // outside, which counts 0.
    if (minX >= x0 && maxX <= x1 && minY >= y0 && maxY <= y1) return area(poly, n);
    if (maxX <= x0 || minX >= x1 || maxY <= y0 || minY >= y1) return 0;
    // One edge of the rectangle at a time: keep the side where inside(p) holds.
    auto clip = [&](auto inside, auto cross) {
        Point out[9];
        int m = 0;
        for (int i = 0; i < n && m < 8; ++i) {
            const Point& p = poly[i];
            const Point& q = poly[(i + 1) % n];
            bool pin = inside(p), qin = inside(q);
            if (pin) out[m++] = p;
            // A crossing is computed only when the two ends lie on different sides, so they differ
            // in that coordinate and the division by their difference is never by zero.
            if (pin != qin) out[m++] = cross(p, q);
        }
        n = m;
        std::copy(out, out + m, poly);
    };
    auto atX = [](double x) {
        return [x](const Point& p, const Point& q) {
            // For example, the edge from (0, 0) to (10, 5) cut at x = 4 has t = 0.4 and crosses at
            // (4, 2).
            double t = (x - p.x) / (q.x - p.x);
            return Point{x, p.y + t * (q.y - p.y)};
        };
    };
    auto atY = [](double y) {
        return [y](const Point& p, const Point& q) {
            double t = (y - p.y) / (q.y - p.y);
            return Point{p.x + t * (q.x - p.x), y};
        };
    };
    clip([x0](const Point& p) { return p.x >= x0; }, atX(x0));
    clip([x1](const Point& p) { return p.x <= x1; }, atX(x1));
    clip([y0](const Point& p) { return p.y >= y0; }, atY(y0));
    clip([y1](const Point& p) { return p.y <= y1; }, atY(y1));
    return n >= 3 ? area(poly, n) : 0;
}
}  // namespace

// The screen is the bottom target and is never popped. It starts with one projection because the
// code reads projections.back() without asking whether there is one.
Renderer::Renderer() {
    Target screen;
    screen.screen = true;
    screen.projections.push_back(Mat4());
    _targets.push_back(std::move(screen));
}

Renderer::~Renderer() = default;

Renderer* Renderer::getInstance() {
    static Renderer renderer;
    return &renderer;
}

// Reads the screen's framebuffer and size anew each time, so a resized view needs no notice to the
// renderer. Without a current screen the last values stay.
void Renderer::refreshScreenTarget() {
    Target& t = _targets.front();
    RenderScreen* screen = RenderScreen::getCurrent();
    if (!screen) return;
    t.framebuffer = screen->getScreenFramebuffer();
    // The whole frame is the viewport and the projection shows the visible rectangle:
    // exact, where a viewport of the overflowing design area would need rounding.
    Size frame = screen->getFrameSize();
    t.x = 0;
    t.y = 0;
    t.width = static_cast<int>(frame.width);
    t.height = static_cast<int>(frame.height);
    Rect visible(screen->getVisibleOrigin(), screen->getVisibleSize());
    // Replaced only when the visible rectangle changes, so a projection set over the base one
    // lasts until then.
    if (!(visible == _screenVisible)) {
        // The screen's projection follows the view; pushes made on it stay.
        _screenVisible = visible;
        t.projections.front() =
            Mat4::orthographic(visible.getMinX(), visible.getMaxX(), visible.getMinY(),
                               visible.getMaxY(), -1024, 1024);
    }
}

// The screen is refreshed only while it is the sole target; under a pushed target it waits until
// that is popped. The const overload does not refresh, so getProjection and getClip answer with
// the values of the last refresh.
Renderer::Target& Renderer::top() {
    if (_targets.size() == 1) refreshScreenTarget();
    return _targets.back();
}

const Renderer::Target& Renderer::top() const {
    return _targets.back();
}

const Mat4& Renderer::getProjection() const {
    return top().projections.back();
}

void Renderer::setProjection(const Mat4& projection) {
    top().projections.back() = projection;
}

void Renderer::pushProjection() {
    Target& t = top();
    t.projections.push_back(t.projections.back());
}

// The last projection is kept whatever the caller does, since every command copies
// projections.back().
void Renderer::popProjection() {
    Target& t = top();
    if (t.projections.size() > 1) {
        t.projections.pop_back();
    } else {
        logWarning("Renderer: popProjection without a push");
    }
}

const ClipState& Renderer::getClip() const {
    static const ClipState none;
    const Target& t = top();
    return t.clips.empty() ? none : t.clips.back();
}

// Turns a world rectangle into a clip in the target's pixels and narrows it by the clip in force.
// All four corners are transformed, because a projection may flip or turn the rectangle, and their
// bounds are used. In a viewport 800 wide at x = 0, corners at -0.5 and 0.5 after projection
// become 200 and 600.
void Renderer::pushScissor(const Rect& worldRect) {
    Target& t = top();
    const Mat4& p = t.projections.back();
    // World to the target's pixels through the projection and the viewport.
    float xs[2] = {worldRect.getMinX(), worldRect.getMaxX()};
    float ys[2] = {worldRect.getMinY(), worldRect.getMaxY()};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (float x : xs) {
        for (float y : ys) {
            Vec2 ndc = p.transformPoint(Vec2(x, y));
            float px = t.x + (ndc.x + 1) * 0.5f * t.width;
            float py = t.y + (ndc.y + 1) * 0.5f * t.height;
            minX = std::min(minX, px);
            maxX = std::max(maxX, px);
            minY = std::min(minY, py);
            maxY = std::max(maxY, py);
        }
    }
    ClipState c;
    c.enabled = true;
    c.x = static_cast<int>(std::lround(minX));
    c.y = static_cast<int>(std::lround(minY));
    int x1 = static_cast<int>(std::lround(maxX)), y1 = static_cast<int>(std::lround(maxY));
    // Nested clips only ever shrink: 200 to 600 inside 300 to 900 leaves 300 to 600.
    if (!t.clips.empty() && t.clips.back().enabled) {
        const ClipState& o = t.clips.back();
        c.x = std::max(c.x, o.x);
        c.y = std::max(c.y, o.y);
        x1 = std::min(x1, o.x + o.width);
        y1 = std::min(y1, o.y + o.height);
    }
    // Clips that do not meet give a size of 0, which draws nothing; glScissor refuses a negative
    // size.
    c.width = std::max(0, x1 - c.x);
    c.height = std::max(0, y1 - c.y);
    t.clips.push_back(c);
}

void Renderer::popScissor() {
    Target& t = top();
    if (t.clips.empty()) {
        logWarning("Renderer: popScissor without a push");
        return;
    }
    t.clips.pop_back();
}

// What is queued so far belongs to the target below, so it is drawn before the new one goes on
// top. painted is the area the caller knows to be painted in the framebuffer already; drawing
// extends it, and popTarget hands it back.
void Renderer::pushTarget(uint32_t framebuffer, int width, int height, const Mat4& projection,
                          const ClipState& painted) {
    render();
    Target t;
    t.framebuffer = framebuffer;
    t.width = width;
    t.height = height;
    t.projections.push_back(projection);
    t.painted = painted;
    _targets.push_back(std::move(t));
}

ClipState Renderer::popTarget() {
    if (_targets.size() <= 1) {
        logWarning("Renderer: popTarget without a push");
        return ClipState();
    }
    // Has to come before painted is read, as drawing the rest of the queue may still enlarge it.
    render();
    ClipState painted = _targets.back().painted;
    _targets.pop_back();
    return painted;
}

void Renderer::resetStats() {
    _drawCalls = 0;
    _drawnVertices = 0;
    _coveredArea = 0;
}

// The area in pixels the quad covers on the top target, within the target and the quad's clip, for
// the covered-area statistic. A 100 x 50 quad whose left half lies off the target counts 2500.
double Renderer::screenArea(const QuadCommand& c) const {
    const Target& t = top();
    auto pixel = [&](const V3F_C4B_T2F& v) {
        Vec3 ndc = c.projection.transformPoint(v.vertices);
        return Point{t.x + (ndc.x + 1.0) * 0.5 * t.width, t.y + (ndc.y + 1.0) * 0.5 * t.height};
    };
    Point bl = pixel(c.quad.bl), br = pixel(c.quad.br), tl = pixel(c.quad.tl),
          tr = pixel(c.quad.tr);
    double x0 = t.x, y0 = t.y, x1 = t.x + t.width, y1 = t.y + t.height;
    if (c.clip.enabled) {
        x0 = std::max(x0, static_cast<double>(c.clip.x));
        y0 = std::max(y0, static_cast<double>(c.clip.y));
        x1 = std::min(x1, static_cast<double>(c.clip.x + c.clip.width));
        y1 = std::min(y1, static_cast<double>(c.clip.y + c.clip.height));
    }
    if (x1 <= x0 || y1 <= y0) return 0;
    // The two triangles the index pattern draws.
    return clippedTriangleArea(bl, br, tl, x0, y0, x1, y1) +
           clippedTriangleArea(tl, br, tr, x0, y0, x1, y1);
}

// Draws the queue first, so that commands queued before the clear end up under it and not over it.
// Clearing the screen also restarts the statistics, which thus cover what was drawn since the last
// screen clear.
void Renderer::clear(const Color4F& color, uint32_t mask) {
    render();
    if (!gl::hasContext()) return;
    Target& t = top();
    bindTarget(t);
    // glClear obeys the scissor and the write masks, so whatever was left set would otherwise keep
    // part of the target from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(color.r, color.g, color.b, color.a);
    glClearDepthf(1.0f);
    glClearStencil(0);
    glClear(mask & CLEAR_ALL);
    if (t.screen) resetStats();
    if (!t.screen && (mask & CLEAR_COLOR)) {
        // Clearing to transparent black leaves nothing painted; any other colour paints the whole
        // target.
        const bool clear = color.r == 0 && color.g == 0 && color.b == 0 && color.a == 0;
        t.painted = clear ? ClipState() : ClipState{true, 0, 0, t.width, t.height};
    }
}

namespace {

// Half open: x1 and y1 are the first pixel past the rectangle, so its width is x1 - x0.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Zero for an empty or inverted rectangle, which makes this the test for whether intersect
    // found anything. Widened before the multiplication so that large sides do not overflow an
    // int.
    long long area() const {
        return x1 > x0 && y1 > y0 ? static_cast<long long>(x1 - x0) * (y1 - y0) : 0;
    }
};

PixelRect rectOf(const ClipState& c) {
    return {c.x, c.y, c.x + c.width, c.y + c.height};
}

// Rectangles that do not meet give an inverted result, not a zeroed one, so check area() before
// using its coordinates.
PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

ClipState clipOf(const PixelRect& r) {
    ClipState c;
    c.enabled = true;
    c.x = r.x0;
    c.y = r.y0;
    c.width = r.x1 - r.x0;
    c.height = r.y1 - r.y0;
    return c;
}

// The whole pixels the quad's vertices reach in a target of viewport (x, y, w, h): their
// bounds, within the target; false when a vertex is not a number.
bool vertexPixels(const QuadCommand& c, int x, int y, int w, int h, PixelRect* out) {
    // These bounds are rounded outwards, 10.2 to 19.7 becoming 10 to 20. They decide which quads
    // can be left out, so they may be too large but not too small.
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    for (const V3F_C4B_T2F* v : {&c.quad.bl, &c.quad.br, &c.quad.tl, &c.quad.tr}) {
        Vec3 ndc = c.projection.transformPoint(v->vertices);
        double px = x + (ndc.x + 1.0) * 0.5 * w;
        double py = y + (ndc.y + 1.0) * 0.5 * h;
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    if (!(minX <= maxX && minY <= maxY)) return false;
    *out = intersect({x, y, x + w, y + h}, {static_cast<int>(std::max(std::floor(minX), -1e9)),
                                            static_cast<int>(std::max(std::floor(minY), -1e9)),
                                            static_cast<int>(std::min(std::ceil(maxX), 1e9)),
                                            static_cast<int>(std::min(std::ceil(maxY), 1e9))});
    return true;
}

// A hidden part smaller than this is not worth the draw calls of the pieces around it.
constexpr long long kLeastHiddenPixels = 128 * 128;
// At most this many quads hide parts of one (each can split a piece in four): the boxes of
// a decoration grid each hide a part of the screen behind them.
constexpr int kMostHiders = 24;

}  // namespace

// Finds the pixels whose centres lie within the bounds of four corners, cut to the top target and
// to within. Corners from 10.6 to 19.7 give pixels 11 to 19: the centre of pixel 10 is at 10.5 and
// falls outside. Returns false when no pixel is left. Only the bounds are used, so a turned
// rectangle is taken as the box around it.
bool Renderer::pixelsInside(const Vec3* corners, const Mat4& projection, const ClipState& within,
                            ClipState* out) {
    const Target& t = top();
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    for (int k = 0; k < 4; ++k) {
        Vec3 ndc = projection.transformPoint(corners[k]);
        double px = t.x + (ndc.x + 1.0) * 0.5 * t.width;
        double py = t.y + (ndc.y + 1.0) * 0.5 * t.height;
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    double x0 = std::max(std::ceil(minX - 0.5), static_cast<double>(t.x));
    double y0 = std::max(std::ceil(minY - 0.5), static_cast<double>(t.y));
    // Half open, so parts sharing an edge share no pixel.
    double x1 = std::min(std::ceil(maxX - 0.5), static_cast<double>(t.x + t.width));
    double y1 = std::min(std::ceil(maxY - 0.5), static_cast<double>(t.y + t.height));
    if (within.enabled) {
        x0 = std::max(x0, static_cast<double>(within.x));
        y0 = std::max(y0, static_cast<double>(within.y));
        x1 = std::min(x1, static_cast<double>(within.x + within.width));
        y1 = std::min(y1, static_cast<double>(within.y + within.height));
    }
    if (!(x1 > x0 && y1 > y0)) return false;
    // Written only after within has been read, because addQuad passes the same ClipState as both.
    // On false, out is left as it was.
    out->enabled = true;
    out->x = static_cast<int>(x0);
    out->y = static_cast<int>(y0);
    out->width = static_cast<int>(x1 - x0);
    out->height = static_cast<int>(y1 - y0);
    return true;
}

// Builds a self-contained command from the top projection and clip. shown holds four corners for
// each part of the quad that shows, and null shows all of it. One part simply becomes the clip;
// several are stored in _parts, with the clip as the box around them. A quad whose parts reach no
// pixel is not queued at all. opaque is the region other quads may be hidden behind.
void Renderer::addQuad(const V3F_C4B_T2F_Quad& quad, Texture2D* texture, GLProgramState* state,
                       const BlendFunc& blend, const Vec3* shown, const Vec3* opaque,
                       size_t shownParts) {
    QuadCommand c;
    Target& t = top();
    c.projection = t.projections.back();
    if (!t.clips.empty()) c.clip = t.clips.back();
    // The pixels whose centres fall inside what shows, within the clip in force.
    if (shown && shownParts == 1 && !pixelsInside(shown, c.projection, c.clip, &c.clip)) return;
    if (shown && shownParts > 1) {
        const size_t first = _parts.size();
        // Starts inverted, so the first part sets all four sides.
        PixelRect around{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (size_t k = 0; k < shownParts; ++k) {
            ClipState part;
            if (!pixelsInside(shown + 4 * k, c.projection, c.clip, &part)) continue;
            _parts.push_back(part);
            around = {std::min(around.x0, part.x), std::min(around.y0, part.y),
                      std::max(around.x1, part.x + part.width),
                      std::max(around.y1, part.y + part.height)};
        }
        if (_parts.size() == first) return;
        c.clip = clipOf(around);
        // With a single part left, the clip already equals it. Taking the entry back lets the quad
        // batch like an ordinary one.
        if (_parts.size() == first + 1) {
            _parts.pop_back();
        } else {
            // Kept as an index, since _parts may move in memory as it grows. The index holds
            // because render takes _parts away together with the queue.
            c.firstPart = static_cast<uint32_t>(first);
            c.partCount = static_cast<uint32_t>(_parts.size() - first);
        }
    }
    // Worked out last, against the clip already narrowed by what shows, so the quad never claims
    // to hide pixels outside its own clip.
    if (opaque && !pixelsInside(opaque, c.projection, c.clip, &c.opaque)) c.opaque = ClipState();
    c.quad = quad;
    c.texture = texture;
    c.programState = state;
    c.blend = blend;
    addCommand(std::move(c));
}

void Renderer::addCommand(QuadCommand command) {
    // Taken when the command is queued, so uniforms set afterwards do not reach it. Uniforms the
    // caller supplied are kept.
    if (command.programState && !command.uniforms)
        command.uniforms = command.programState->snapshot();
    Command c;
    c.quad = std::move(command);
    _queue.push_back(std::move(c));
}

// The projection and clip are those in force now, while func itself runs later, in render, at its
// place among the quads.
void Renderer::addCustom(std::function<void(const Mat4& projection)> func) {
    CustomCommand c;
    c.func = std::move(func);
    Target& t = top();
    c.projection = t.projections.back();
    if (!t.clips.empty()) c.clip = t.clips.back();
    addCommand(std::move(c));
}

void Renderer::addCommand(CustomCommand command) {
    Command c;
    c.custom = true;
    c.customCmd = std::move(command);
    _queue.push_back(std::move(c));
}

void Renderer::bindTarget(const Target& t) {
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glViewport(t.x, t.y, t.width, t.height);
}

void Renderer::applyClip(const ClipState& clip) {
    if (clip.enabled) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(clip.x, clip.y, clip.width, clip.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

// Makes the buffers on first use and again after a change of context. Returns false without a
// context.
bool Renderer::ensureBuffers() {
    uint64_t now = gl::contextGeneration();
    if (_vbo && _generation == now) return true;
    // Buffers of an ended context went with it.
    _vbo = _ibo = 0;
    if (!now) return false;
    _generation = now;
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    // The indices never change, so they are uploaded once for the largest draw. Quad 2 starts at
    // vertex 8 and gets 8, 9, 10, 10, 9, 11; the last quad starts at 65532 and ends at 65535, the
    // highest 16-bit index.
    std::vector<uint16_t> indices(kMaxQuadsPerDraw * 6);
    for (size_t q = 0; q < kMaxQuadsPerDraw; ++q) {
        auto base = static_cast<uint16_t>(q * 4);
        // bl, br, tl, tr: two triangles (bl, br, tl) and (tl, br, tr).
        const uint16_t pattern[6] = {0, 1, 2, 2, 1, 3};
        for (int k = 0; k < 6; ++k)
            indices[q * 6 + k] = static_cast<uint16_t>(base + pattern[k]);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2),
                 indices.data(), GL_STATIC_DRAW);
    return true;
}

// Drops whatever is queued, undrawn. The buffers are deleted only while their own context is still
// current; otherwise the names are just forgotten, as they could belong to other objects in a
// newer context. The target stack stays as it is.
void Renderer::contextLost() {
    _queue.clear();
    _parts.clear();
    if (_vbo && _generation == gl::contextGeneration()) {
        glDeleteBuffers(1, &_vbo);
        glDeleteBuffers(1, &_ibo);
    }
    _vbo = _ibo = 0;
    _generation = 0;
}

// Extends the painted box of a pushed target by the quads just drawn; the screen keeps no such
// box. It is one box around everything: painting 0 to 10 and then 50 to 60 makes it 0 to 60. clip,
// when given, replaces the quads' own clips, for a quad drawn in pieces.
void Renderer::notePainted(const std::vector<Command>& queue, size_t first, size_t count,
                           const ClipState* clip) {
    Target& t = _targets.back();
    if (t.screen) return;
    PixelRect grown = t.painted.enabled ? rectOf(t.painted) : PixelRect{INT32_MAX, INT32_MAX,
                                                                        INT32_MIN, INT32_MIN};
    const PixelRect whole{0, 0, t.width, t.height};
    for (size_t k = first; k < first + count; ++k) {
        const QuadCommand& c = queue[k].quad;
        PixelRect r;
        // Not a number anywhere: it may have drawn anything.
        if (!vertexPixels(c, 0, 0, t.width, t.height, &r)) r = whole;
        const ClipState& within = clip ? *clip : c.clip;
        if (within.enabled) r = intersect(r, rectOf(within));
        // An empty intersection may have inverted coordinates, which would stretch the box over
        // pixels nobody painted.
        if (r.area() == 0) continue;
        grown = {std::min(grown.x0, r.x0), std::min(grown.y0, r.y0), std::max(grown.x1, r.x1),
                 std::max(grown.y1, r.y1)};
    }
    if (grown.area() > 0) t.painted = clipOf(grown);
}

// Decides for each quad in [begin, end) how render should draw it. An untouched entry is drawn
// whole and may batch, unseen means it reaches no pixel, and split means it is drawn once for each
// of count clips from first on. A split entry with count 0 is completely hidden. Entries are
// indexed from begin, and their clips last until the next call clears the list.
std::vector<Renderer::Pieces> Renderer::findPieces(const std::vector<Command>& queue,
                                                   const std::vector<ClipState>& parts,
                                                   size_t begin, size_t end, const Target& target,
                                                   std::vector<ClipState>* clips) {
    std::vector<Pieces> pieces(end - begin);
    clips->clear();
    std::vector<size_t> occluders;
    // Only quads of this run can hide others, so nothing behind a callback is left out on account
    // of a quad that comes after it.
    for (size_t k = begin; k < end; ++k)
        if (!queue[k].custom && queue[k].quad.opaque.enabled) occluders.push_back(k);
    const PixelRect whole{target.x, target.y, target.x + target.width, target.y + target.height};
    for (size_t i = begin; i < end; ++i) {
        if (queue[i].custom) continue;
        const QuadCommand& c = queue[i].quad;
        Pieces& p = pieces[i - begin];
        // Where the quad can draw: its vertices' pixel bounds, within the target and its clip.
        PixelRect reach = whole;
        if (c.partCount == 0 &&
            !vertexPixels(c, target.x, target.y, target.width, target.height, &reach))
            continue;
        // Parts were cut to the target and the clip when queued, so a quad with parts needs only
        // its clip here.
        if (c.clip.enabled) reach = intersect(reach, rectOf(c.clip));
        if (c.partCount == 0 && reach.area() == 0) {
            p.unseen = true;
            continue;
        }
        // What it draws: its parts, or all it can reach.
        std::vector<PixelRect> drawn;
        if (c.partCount == 0) {
            drawn.push_back(reach);
        } else {
            for (uint32_t k = 0; k < c.partCount; ++k)
                drawn.push_back(rectOf(parts[c.firstPart + k]));
        }
        // Less what later opaque quads hide, the one hiding most first, while it pays.
        bool hidden = false;
        // Each round takes away the one opaque region that covers most of what is left, and ends
        // when the best covers fewer than 128 x 128 = 16384 pixels. The number of rounds is
        // limited because every one can add pieces, and each piece is a draw call.
        for (int round = 0; round < kMostHiders && reach.area() >= kLeastHiddenPixels; ++round) {
            long long most = 0;
            PixelRect hider;
            for (size_t j : occluders) {
                // Only a quad drawn later lies on top of this one.
                if (j <= i) continue;
                const PixelRect o = rectOf(queue[j].quad.opaque);
                long long covered = 0;
                // Measured against what is still left, so pixels removed in an earlier round do
                // not count again.
                for (const PixelRect& r : drawn)
                    covered += intersect(r, o).area();
                if (covered > most) most = covered, hider = o;
            }
            if (most < kLeastHiddenPixels) break;
            std::vector<PixelRect> rest;
            for (const PixelRect& r : drawn) {
                const PixelRect h = intersect(r, hider);
                if (h.area() == 0) {
                    rest.push_back(r);
                    continue;
                }
                // Two strips of full width on either side of the hidden part, then two beside it
                // at its own height. They do not overlap, so a blended quad is not blended twice
                // anywhere. A 1000 x 1000 quad with 300 to 700 hidden both ways leaves two of 1000
                // x 300 and two of 300 x 400.
                const PixelRect around[4] = {{r.x0, r.y0, r.x1, h.y0},
                                             {r.x0, h.y1, r.x1, r.y1},
                                             {r.x0, h.y0, h.x0, h.y1},
                                             {h.x1, h.y0, r.x1, h.y1}};
                for (const PixelRect& a : around)
                    if (a.area() > 0) rest.push_back(a);
            }
            drawn.swap(rest);
            hidden = true;
        }
        // Left unsplit so that it can still join a batch.
        if (!hidden && c.partCount == 0) continue;
        p.split = true;
        p.first = static_cast<uint32_t>(clips->size());
        for (const PixelRect& r : drawn)
            clips->push_back(clipOf(r));
        p.count = static_cast<uint32_t>(clips->size()) - p.first;
    }
    return pieces;
}

// Draws and empties the queue. Runs of quads between callbacks share one vertex upload and one
// findPieces result; within a run, quads go out either in pieces or merged into batches.
void Renderer::render() {
    if (_queue.empty()) return;
    // Callbacks may queue or render again; they work on a fresh queue.
    std::vector<Command> queue = std::move(_queue);
    // A vector moved from is only promised to be valid, not empty, hence the clear.
    _queue.clear();
    // Leaves together with the queue whose firstPart values index it; quads added by a callback
    // start a list of their own.
    std::vector<ClipState> parts = std::move(_parts);
    _parts.clear();
    // Without a context the commands are dropped, not kept for later.
    if (!gl::hasContext() || !ensureBuffers()) return;
    // Remembered to tell whether a callback left the target stack at the height it found it.
    const size_t depth = _targets.size();
    bindTarget(top());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    size_t i = 0, segmentStart = 0, segmentEnd = 0;
    std::vector<Pieces> pieces;
    std::vector<ClipState> pieceClips;
    while (i < queue.size()) {
        if (queue[i].custom) {
            const CustomCommand& c = queue[i].customCmd;
            applyClip(c.clip);
            // What a callback draws is not known: all of the target may hold it.
            if (!top().screen) top().painted = ClipState{true, 0, 0, top().width, top().height};
            if (c.func) c.func(c.projection);
            // The callback may have drawn elsewhere; come back to this target.
            if (_targets.size() == depth) bindTarget(top());
            ++i;
            // Makes the next quad fail the range test below, which uploads its vertices afresh.
            segmentEnd = 0;  // the callback may have used the vertex buffer
            continue;
        }
        if (i >= segmentEnd) {
            // Vertices of every quad up to the next custom command go up in one upload.
            segmentStart = i;
            segmentEnd = i;
            // The run is also cut at the number of quads the index buffer can address; the rest
            // form the next run.
            while (segmentEnd < queue.size() && !queue[segmentEnd].custom &&
                   segmentEnd - segmentStart < kMaxQuadsPerDraw) {
                ++segmentEnd;
            }
            _vertexScratch.resize((segmentEnd - segmentStart) * 4);
            for (size_t k = segmentStart; k < segmentEnd; ++k) {
                const V3F_C4B_T2F_Quad& q = queue[k].quad.quad;
                V3F_C4B_T2F* v = &_vertexScratch[(k - segmentStart) * 4];
                v[0] = q.bl;
                v[1] = q.br;
                v[2] = q.tl;
                v[3] = q.tr;
            }
            glBindBuffer(GL_ARRAY_BUFFER, _vbo);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(_vertexScratch.size() * sizeof(V3F_C4B_T2F)),
                         _vertexScratch.data(), GL_STREAM_DRAW);
            pieces = findPieces(queue, parts, segmentStart, segmentEnd, top(), &pieceClips);
        }
        const Pieces& own = pieces[i - segmentStart];
        if (own.split) {
            // Drawn piece by piece: its parts, around what a later opaque quad hides.
            for (uint32_t k = 0; k < own.count; ++k) {
                QuadCommand piece = queue[i].quad;
                // Every piece draws the whole quad again under a smaller scissor, so its vertices
                // and texture coordinates need no cutting.
                piece.clip = pieceClips[own.first + k];
                // drawBatch draws nothing without a valid program. The vertex count shows whether
                // it did, so that undrawn quads add neither painted area nor coverage.
                const size_t drawnBefore = _drawnVertices;
                drawBatch(piece, i - segmentStart, 1);
                if (_drawnVertices != drawnBefore) notePainted(queue, i, 1, &piece.clip);
                if (top().screen && _drawnVertices != drawnBefore)
                    _coveredArea += screenArea(piece);
            }
            ++i;
            continue;
        }
        if (own.unseen) {
            ++i;
            continue;
        }
        // A quad that reaches no pixel neither starts nor ends a batch, nor breaks one: inside
        // a batch it goes out with the others' state and still draws nothing.
        size_t j = i + 1, end = i + 1;
        // j runs ahead while end marks the place after the last quad accepted. For A, unseen, B of
        // equal state both reach 3 and one call draws all three. If B differs, end stays at 1 and
        // j stops at 2, so the loop resumes at B and the unseen quad is passed over.
        while (j < segmentEnd) {
            const Pieces& next = pieces[j - segmentStart];
            if (next.unseen) {
                ++j;
                continue;
            }
            if (next.split || !batchable(queue[i].quad, queue[j].quad)) break;
            end = ++j;
        }
        const size_t drawnBefore = _drawnVertices;
        drawBatch(queue[i].quad, i - segmentStart, end - i);
        if (_drawnVertices != drawnBefore) notePainted(queue, i, end - i, nullptr);
        if (top().screen && _drawnVertices != drawnBefore) {
            for (size_t k = i; k < end; ++k)
                _coveredArea += screenArea(queue[k].quad);
        }
        i = j;
    }
    glDisable(GL_SCISSOR_TEST);
}

// Issues one draw call for quads lying next to each other in the vertex buffer, with all state
// taken from c. firstQuad counts from the start of the current upload, not of the queue. The
// caller has bound the target and uploaded the vertices.
void Renderer::drawBatch(const QuadCommand& c, size_t firstQuad, size_t quads) {
    GLProgram* program = c.programState ? c.programState->getGLProgram() : nullptr;
    if (!program || !program->isValid()) return;
    program->use();
    int loc = program->getUniformLocation(GLProgram::UNIFORM_NAME_MVP_MATRIX);
    if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, c.projection.m);
    loc = program->getUniformLocation(GLProgram::UNIFORM_NAME_P_MATRIX);
    if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, c.projection.m);
    loc = program->getUniformLocation(GLProgram::UNIFORM_NAME_TEXTURE);
    if (loc >= 0) glUniform1i(loc, 0);
    if (c.uniforms) {
        for (const UniformValue& u : c.uniforms->values) {
            // The program has no such uniform, so there is nowhere to put the value.
            if (u.location < 0) continue;
            switch (u.kind) {
                case UniformValue::Kind::INT:
                    glUniform1i(u.location, u.intValue);
                    break;
                case UniformValue::Kind::FLOAT:
                    glUniform1f(u.location, u.data[0]);
                    break;
                case UniformValue::Kind::VEC2:
                    glUniform2fv(u.location, 1, u.data);
                    break;
                case UniformValue::Kind::VEC3:
                    glUniform3fv(u.location, 1, u.data);
                    break;
                case UniformValue::Kind::VEC4:
                    glUniform4fv(u.location, 1, u.data);
                    break;
                case UniformValue::Kind::MAT4:
                    glUniformMatrix4fv(u.location, 1, GL_FALSE, u.data);
                    break;
                case UniformValue::Kind::TEXTURE:
                    // Each extra sampler has a unit of its own: the texture is bound there and the
                    // sampler is told the unit's number, not the texture's name.
                    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.intValue));
                    glBindTexture(GL_TEXTURE_2D,
                                  u.texture && u.texture->isValid() ? u.texture->getName() : 0);
                    glUniform1i(u.location, u.intValue);
                    break;
            }
        }
    }
    // Binding goes to the active unit, so without this the quad's own texture would land on the
    // unit of the last extra sampler.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, c.texture && c.texture->isValid() ? c.texture->getName() : 0);
    if (c.blend == BlendFunc::DISABLE) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(c.blend.src, c.blend.dst);
    }
    applyClip(c.clip);

    // Bound before the attribute pointers are set, because glVertexAttribPointer records the array
    // buffer bound at that moment and then reads its last argument as a byte offset into it.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    const GLsizei stride = sizeof(V3F_C4B_T2F);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V3F_C4B_T2F, vertices)));
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
    // GL_TRUE scales the colour bytes to 0 to 1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(V3F_C4B_T2F, colors)));
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V3F_C4B_T2F, u)));
    // The last argument is a byte offset into the index buffer: a batch from quad 3 starts at 3 *
    // 6 * 2 = 36.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT,
                   reinterpret_cast<void*>(firstQuad * 6 * sizeof(uint16_t)));
    ++_drawCalls;
    _drawnVertices += static_cast<unsigned>(quads * 4);
}

}  // namespace lace
