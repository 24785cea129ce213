// The base of grid effects: an interval action on a NodeGrid that gives it a
// grid of gridSize cells (reusing the one it has when that has the same cells
// and rectangle) and moves the grid's vertices in update(t).
#pragma once

#include "lace/actions/ActionInterval.h"
#include "lace/base/Geometry.h"

namespace lace {

class Grid3D;
class NodeGrid;

class GridAction : public ActionInterval {
public:
    const Size& getGridSize() const { return _gridSize; }
    Grid3D* getGrid() const;
    void startWithTarget(Node* target) override;

    Vec3 getVertex(int x, int y) const;
    Vec3 getOriginalVertex(int x, int y) const;
    void setVertex(int x, int y, const Vec3& v);

protected:
    GridAction() = default;
    [[nodiscard]] bool initWithDuration(float duration, const Size& gridSize);

    Size _gridSize;
    NodeGrid* _gridNode = nullptr;  // the target, while running
};

}  // namespace lace
