// The page turn: the NodeGrid's content rolls up from its bottom-right corner
// towards its top-left one around a moving cylinder (PageCurl) and, at the
// end, lies wound up outside the grid's rectangle, uncovering what is under
// it. The grid stays so after the action, so the page stays turned.
#pragma once

#include <memory>

#include "lace/actions/GridAction.h"

namespace lace {

class PageCurl;

class PageTurn3D : public GridAction {
public:
    [[nodiscard]] static PageTurn3D* create(float duration, const Size& gridSize);
    ~PageTurn3D() override;

    PageTurn3D* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    PageTurn3D();
    std::unique_ptr<PageCurl> _curl;
};

}  // namespace lace
