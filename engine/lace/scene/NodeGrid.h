// A node whose children can be drawn through a deformed grid (page turn and
// other grid effects). Without an active grid it draws like any node. A grid
// action run on it gives it a grid covering gridRect (the visible area of the
// screen unless set), and the grid stays after the action has ended, so the
// last deformation stays on screen until the grid is taken away.
#pragma once

#include "lace/scene/Node.h"

namespace lace {

class Grid3D;

class NodeGrid : public Node {
public:
    [[nodiscard]] static NodeGrid* create();
    [[nodiscard]] static NodeGrid* create(const Rect& gridRect);
    ~NodeGrid() override;

    void setGrid(Grid3D* grid);
    Grid3D* getGrid() const { return _grid; }
    // World rectangle a new grid covers; the visible area when never set.
    void setGridRect(const Rect& rect);
    Rect getGridRect() const;

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    NodeGrid() = default;

    Grid3D* _grid = nullptr;  // retained
    Rect _gridRect;
    bool _gridRectSet = false;
};

}  // namespace lace
