/*
 * Binds an interval action to a NodeGrid at start and makes sure that node has an active or newly
 * created grid of the requested size. The vertex accessors look the grid up through the node on
 * each call, so they follow a replaced grid; without one, reads give a zero vector and writes do
 * nothing.
 */
#include "lace/actions/GridAction.h"

#include <cmath>

#include "lace/base/Log.h"
#include "lace/scene/Grid3D.h"
#include "lace/scene/NodeGrid.h"

namespace lace {

bool GridAction::initWithDuration(float duration, const Size& gridSize) {
    _gridSize = gridSize;
    return ActionInterval::initWithDuration(duration);
}

Grid3D* GridAction::getGrid() const {
    return _gridNode ? _gridNode->getGrid() : nullptr;
}

void GridAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _gridNode = dynamic_cast<NodeGrid*>(target);
    if (!_gridNode) {
        logWarning("GridAction: the target is not a NodeGrid");
        return;
    }
    // Cell counts are rounded, not truncated, so a width of 9.6 gives 10 cells.
    const int gx = static_cast<int>(std::lround(_gridSize.width));
    const int gy = static_cast<int>(std::lround(_gridSize.height));
    const Rect rect = _gridNode->getGridRect();
    Grid3D* grid = _gridNode->getGrid();
    // All three must match, because a grid laid out for another rectangle has its vertices in the
    // wrong places.
    if (grid && grid->getGridX() == gx && grid->getGridY() == gy && grid->getGridRect() == rect) {
        grid->setActive(true);
        return;
    }
    grid = Grid3D::create(gx, gy, rect);
    _gridNode->setGrid(grid);  // null (and a log line) leaves the node drawing flat
}

Vec3 GridAction::getVertex(int x, int y) const {
    Grid3D* g = getGrid();
    return g ? g->getVertex(x, y) : Vec3{};
}

Vec3 GridAction::getOriginalVertex(int x, int y) const {
    Grid3D* g = getGrid();
    return g ? g->getOriginalVertex(x, y) : Vec3{};
}

void GridAction::setVertex(int x, int y, const Vec3& v) {
    if (Grid3D* g = getGrid()) g->setVertex(x, y, v);
}

}  // namespace lace
