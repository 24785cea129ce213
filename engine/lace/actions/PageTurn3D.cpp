/*
 * Rolls a grid up like a turning page: startWithTarget() builds a curl from the grid's rectangle
 * and cell counts, and update() recomputes the vertices and shades from it.
 */
#include "lace/actions/PageTurn3D.h"

#include "lace/scene/Grid3D.h"
#include "lace/scene/PageCurl.h"

namespace lace {

PageTurn3D::PageTurn3D() = default;
// Defined here, where PageCurl is a complete type, because the unique_ptr member must be able to
// delete it.
PageTurn3D::~PageTurn3D() = default;

PageTurn3D* PageTurn3D::create(float duration, const Size& gridSize) {
    auto* a = new PageTurn3D();
    if (!a->initWithDuration(duration, gridSize)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

PageTurn3D* PageTurn3D::clone() const {
    return create(_duration, _gridSize);
}

void PageTurn3D::startWithTarget(Node* target) {
    GridAction::startWithTarget(target);
    _curl.reset();
    if (Grid3D* g = getGrid())
        _curl = std::make_unique<PageCurl>(g->getGridRect(), g->getGridX(), g->getGridY());
}

void PageTurn3D::update(float t) {
    Grid3D* g = getGrid();
    if (!g || !_curl) return;
    // Inclusive bounds, as n cells have n + 1 vertices along an axis: 4 by 3 cells give 5 * 4 =
    // 20.
    for (int y = 0; y <= g->getGridY(); ++y) {
        for (int x = 0; x <= g->getGridX(); ++x) {
            // Starting from the original vertex, not the moved one, keeps deformation from piling
            // up between frames.
            Vec3 flat = g->getOriginalVertex(x, y);
            float shade = 1;
            g->setVertex(x, y, _curl->deformPoint(Vec2(flat.x, flat.y), t, &shade));
            g->setShade(x, y, shade);
        }
    }
}

}  // namespace lace
