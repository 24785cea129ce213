// A full-screen container: content size is the design size, positioned by its corner.
#pragma once

#include "lace/scene/Node.h"

namespace lace {

class Layer : public Node {
public:
    [[nodiscard]] static Layer* create();
    [[nodiscard]] bool init() override;

protected:
    Layer() = default;
};

}  // namespace lace
