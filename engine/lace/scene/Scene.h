// The root of a tree the director runs. Its content size is the design size.
#pragma once

#include "lace/scene/Node.h"

namespace lace {

class Scene : public Node {
public:
    [[nodiscard]] static Scene* create();
    [[nodiscard]] bool init() override;

protected:
    Scene() = default;
};

}  // namespace lace
