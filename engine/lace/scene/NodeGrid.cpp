/*
 * Draws a node's subtree through its grid while one is set and active, and as a plain node
 * otherwise. setGrid swaps the retained grid, the destructor drops it, and visit decides between
 * the two paths on every pass.
 */
#include "lace/scene/NodeGrid.h"

#include "lace/scene/Grid3D.h"
#include "lace/scene/Stage.h"

namespace lace {

NodeGrid* NodeGrid::create() {
    auto* n = new NodeGrid();
    if (n->init()) {
        n->autorelease();
        return n;
    }
    delete n;
    return nullptr;
}

NodeGrid* NodeGrid::create(const Rect& gridRect) {
    NodeGrid* n = create();
    if (n) n->setGridRect(gridRect);
    return n;
}

NodeGrid::~NodeGrid() {
    LACE_SAFE_RELEASE_NULL(_grid);
}

void NodeGrid::setGrid(Grid3D* grid) {
    if (grid == _grid) return;
    // Retaining first keeps the new grid alive even if its last reference is held through the old
    // one.
    LACE_SAFE_RETAIN(grid);
    LACE_SAFE_RELEASE(_grid);
    _grid = grid;
}

void NodeGrid::setGridRect(const Rect& rect) {
    _gridRect = rect;
    _gridRectSet = true;
}

Rect NodeGrid::getGridRect() const {
    if (_gridRectSet) return _gridRect;
    Stage* stage = Stage::getInstance();
    return Rect(stage->getVisibleOrigin(), stage->getVisibleSize());
}

void NodeGrid::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    if (!_grid || !_grid->isActive()) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // The grid gets this node's own transform already applied, while Node::visit is handed the
    // parent's.
    Mat4 transform = parentTransform * getNodeToParentTransform();
    // No picture can be made (no context): the content is still better shown flat than lost.
    if (!_grid->drawContent(renderer, this, transform, parentFlags))
        Node::visit(renderer, parentTransform, parentFlags);
}

}  // namespace lace
