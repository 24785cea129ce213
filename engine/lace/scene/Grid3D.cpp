/*
 * Draws a node's children into an off-screen texture and puts that picture back as a mesh of quads
 * whose corners can be moved. The flat layout in _original supplies the texture coordinates and
 * _vertices the positions, so moving a vertex stretches the picture instead of sliding it.
 * drawContent fills the texture, then queueMesh sorts the cells and queues those with something to
 * show.
 */
#include "lace/scene/Grid3D.h"

#include <algorithm>
#include <cmath>

#include "lace/base/Log.h"
#include "lace/renderer/GLProgram.h"
#include "lace/renderer/GLProgramState.h"
#include "lace/scene/RenderTexture.h"
#include "lace/scene/Sprite.h"
#include "lace/renderer/Renderer.h"
#include "lace/renderer/Texture2D.h"
#include "lace/scene/Node.h"

namespace lace {

namespace {
// A grid finer than this is a mistake (and 16-bit indices hold 16384 quads a draw).
constexpr int kMaxCellsPerSide = 100;
}  // namespace

Grid3D* Grid3D::create(int gridX, int gridY, const Rect& rect) {
    auto* g = new Grid3D();
    if (g->init(gridX, gridY, rect)) {
        g->autorelease();
        return g;
    }
    delete g;
    return nullptr;
}

Grid3D::~Grid3D() {
    LACE_SAFE_RELEASE_NULL(_target);
}

bool Grid3D::init(int gridX, int gridY, const Rect& rect) {
    // The sizes are tested as !(x >= 1) so that NaN is refused too. The cell limit allows at most
    // 100 x 100 = 10000 quads, below the 16384 that one draw can index.
    if (gridX < 1 || gridY < 1 || gridX > kMaxCellsPerSide || gridY > kMaxCellsPerSide ||
        !(rect.size.width >= 1) || !(rect.size.height >= 1)) {
        logWarning("Grid3D: no grid of %d x %d cells over %g x %g", gridX, gridY,
                   double(rect.size.width), double(rect.size.height));
        return false;
    }
    _gridX = gridX;
    _gridY = gridY;
    _rect = rect;
    // Cells share corners, so there is one more vertex than cells each way, stored row by row: 4 x
    // 3 cells need 5 x 4 = 20 vertices, and vertex (2, 1) sits at 1 * 5 + 2 = 7.
    _original.resize(size_t(gridX + 1) * size_t(gridY + 1));
    for (int y = 0; y <= gridY; ++y) {
        for (int x = 0; x <= gridX; ++x) {
            // Multiplying before dividing spreads the vertices evenly: with a left edge of 100, a
            // width of 480 and 4 cells, x = 3 lies at 100 + 480 * 3 / 4 = 460.
            _original[index(x, y)] =
                Vec3{rect.getMinX() + rect.size.width * float(x) / float(gridX),
                     rect.getMinY() + rect.size.height * float(y) / float(gridY), 0};
        }
    }
    reset();
    return true;
}

void Grid3D::reset() {
    _vertices = _original;
    _shades.assign(_original.size(), 1.0f);
}

Vec3 Grid3D::getVertex(int x, int y) const {
    // Reads clamp to the nearest edge vertex, whereas setVertex and setShade ignore a position
    // outside the grid, so a stray write cannot change an edge.
    x = std::clamp(x, 0, _gridX), y = std::clamp(y, 0, _gridY);
    return _vertices[index(x, y)];
}

Vec3 Grid3D::getOriginalVertex(int x, int y) const {
    x = std::clamp(x, 0, _gridX), y = std::clamp(y, 0, _gridY);
    return _original[index(x, y)];
}

void Grid3D::setVertex(int x, int y, const Vec3& v) {
    if (x < 0 || y < 0 || x > _gridX || y > _gridY) return;
    _vertices[index(x, y)] = v;
}

void Grid3D::setShade(int x, int y, float shade) {
    if (x < 0 || y < 0 || x > _gridX || y > _gridY) return;
    _shades[index(x, y)] = std::clamp(shade, 0.0f, 1.0f);
}

float Grid3D::getShade(int x, int y) const {
    x = std::clamp(x, 0, _gridX), y = std::clamp(y, 0, _gridY);
    return _shades[index(x, y)];
}

bool Grid3D::drawContent(Renderer* renderer, Node* node, const Mat4& nodeTransform,
                         uint32_t flags) {
    if (!renderer || !node) return false;
    // Rounded up so that a fractional edge still has texels: a width of 480.5 gets 481.
    const int w = static_cast<int>(std::ceil(_rect.size.width));
    const int h = static_cast<int>(std::ceil(_rect.size.height));
    Texture2D* texture = _target ? _target->getTexture() : nullptr;
    // The render texture is made on the first draw and again whenever its texture is no longer
    // valid; otherwise it is reused from frame to frame.
    if (!texture || !texture->isValid()) {
        LACE_SAFE_RELEASE_NULL(_target);
        _target = RenderTexture::create(w, h);
        if (!_target) return false;
        _target->retain();
    }
    // The children as they would be drawn, shifted so the rectangle's corner is texel (0, 0).
    _target->beginWithClear(0, 0, 0, 0);
    // The shift applies after the node's own transform: with the rectangle's corner at (100, 50),
    // content at (130, 70) lands on texel (30, 20).
    Mat4 shifted = Mat4::translation(-_rect.getMinX(), -_rect.getMinY()) * nodeTransform;
    for (Node* child : node->getChildren())
        child->visit(renderer, shifted, flags);
    _target->end();
    // Queued only after end(), so that the mesh is not drawn into the picture it samples.
    queueMesh(renderer);
    return true;
}

void Grid3D::queueMesh(Renderer* renderer) {
    if (!_programState) {
        _programState = GLProgramState::getOrCreateWithGLProgramName(
            GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
        if (!_programState) return;
    }
    Texture2D* texture = _target->getTexture();
    const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    const int cells = _gridX * _gridY;
    _order.resize(size_t(cells));
    std::vector<float> height(static_cast<size_t>(cells));
    for (int c = 0; c < cells; ++c) {
        int x = c % _gridX, y = c / _gridX;
        _order[size_t(c)] = c;
        // The sum of the four corners sorts just as their average would. A cell with one corner
        // lifted to 40 scores 40 and is drawn after the flat cells at 0. Cells of equal height
        // keep their row order, because the sort is stable.
        height[size_t(c)] = _vertices[index(x, y)].z + _vertices[index(x + 1, y)].z +
                            _vertices[index(x, y + 1)].z + _vertices[index(x + 1, y + 1)].z;
    }
    // Painter's order: what is lifted higher is drawn later, over what lies beneath.
    std::stable_sort(_order.begin(), _order.end(),
                     [&](int a, int b) { return height[size_t(a)] < height[size_t(b)]; });

    auto vertex = [&](V3F_C4B_T2F& v, int x, int y) {
        size_t i = index(x, y);
        v.vertices = _vertices[i];
        // The render texture's rows start at the bottom, as the rectangle's y does.
        v.u = (_original[i].x - _rect.getMinX()) / tw;
        // Divided by the texture's size, not the rectangle's, as the texture may be up to a texel
        // larger: the far edge of a 480.5 wide rectangle has u = 480.5 / 481.
        v.v = (_original[i].y - _rect.getMinY()) / th;
        // A shade of 0.5 becomes 128. Alpha stays 255, so shading darkens a cell without making it
        // more transparent.
        auto s = static_cast<uint8_t>(std::lround(_shades[i] * 255.0f));
        v.colors = Color4B(s, s, s, 255);
    };
    // A cell whose texels all lie outside what was painted draws only clear texels, which
    // this blend keeps the target for (left to the sprites' trimming switch).
    const Rect& shown = texture->getAlphaBounds();
    const bool trimming = Sprite::isTrimming();
    // Tests the cell's original place, since that decides which texels it shows wherever its
    // vertices have moved. Touching does not count as overlap: a cell over 0 to 120 is skipped
    // when the painted part starts at 120. With nothing painted, every cell is skipped.
    auto clear = [&](int x, int y) {
        if (!trimming) return false;
        const Vec3& a = _original[index(x, y)];
        const Vec3& b = _original[index(x + 1, y + 1)];
        const float x0 = std::min(a.x, b.x) - _rect.getMinX(), x1 = std::max(a.x, b.x) - _rect.getMinX();
        const float y0 = std::min(a.y, b.y) - _rect.getMinY(), y1 = std::max(a.y, b.y) - _rect.getMinY();
        return x1 <= shown.getMinX() || x0 >= shown.getMaxX() || y1 <= shown.getMinY() ||
               y0 >= shown.getMaxY() || shown.size.width <= 0 || shown.size.height <= 0;
    };
    V3F_C4B_T2F_Quad q;
    for (int c : _order) {
        int x = c % _gridX, y = c / _gridX;
        if (clear(x, y)) continue;
        vertex(q.bl, x, y);
        vertex(q.br, x + 1, y);
        vertex(q.tl, x, y + 1);
        vertex(q.tr, x + 1, y + 1);
        renderer->addQuad(q, texture, _programState.get(), BlendFunc::ALPHA_PREMULTIPLIED);
    }
}

}  // namespace lace
