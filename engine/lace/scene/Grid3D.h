// A picture of a node's content on a mesh that grid effects deform.
//
// How it works: the grid covers a rectangle of the current target (world
// coordinates), cut into gridSize cells. Each frame the NodeGrid that owns it
// draws its children into the grid's render texture (one texel per design
// unit), then the grid queues one textured quad per cell at the vertices' 3D
// positions. Cells are queued by rising height, so parts lifted towards the
// viewer cover the flat page beneath them without a depth buffer; all cells
// share texture and blend and go out as one draw call. Vertices start flat
// (their original positions); a grid action moves them and may shade them.
#pragma once

#include <vector>

#include "lace/base/Geometry.h"
#include "lace/base/Ref.h"

namespace lace {

class GLProgramState;
class Node;
class RenderTexture;
class Renderer;

class Grid3D : public Ref {
public:
    // Autoreleased; null with a log line for a grid without cells or an empty rectangle.
    [[nodiscard]] static Grid3D* create(int gridX, int gridY, const Rect& rect);
    ~Grid3D() override;

    int getGridX() const { return _gridX; }
    int getGridY() const { return _gridY; }
    const Rect& getGridRect() const { return _rect; }

    // Vertex (x, y), 0 <= x <= gridX, 0 <= y <= gridY, in the coordinates of the rectangle.
    Vec3 getVertex(int x, int y) const;
    Vec3 getOriginalVertex(int x, int y) const;
    void setVertex(int x, int y, const Vec3& v);
    // 1 keeps the picture's colour; less darkens it.
    void setShade(int x, int y, float shade);
    float getShade(int x, int y) const;
    // Every vertex back to flat and unshaded.
    void reset();

    // Off: the NodeGrid draws its children as usual.
    void setActive(bool active) { _active = active; }
    bool isActive() const { return _active; }

    // Draws the children of node (with node's transform) into the picture and queues the
    // mesh. False when no render texture can be made (then nothing is queued).
    [[nodiscard]] bool drawContent(Renderer* renderer, Node* node, const Mat4& nodeTransform,
                                   uint32_t flags);

private:
    Grid3D() = default;
    [[nodiscard]] bool init(int gridX, int gridY, const Rect& rect);
    size_t index(int x, int y) const { return size_t(y) * size_t(_gridX + 1) + size_t(x); }
    void queueMesh(Renderer* renderer);

    int _gridX = 0, _gridY = 0;
    Rect _rect;
    std::vector<Vec3> _vertices, _original;
    std::vector<float> _shades;
    bool _active = true;
    RenderTexture* _target = nullptr;  // retained
    RefPtr<GLProgramState> _programState;
    std::vector<int> _order;  // cells by rising height, reused each frame
};

}  // namespace lace
