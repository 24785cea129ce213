// What the dispatcher needs to know of the nodes its scene-graph listeners hang on, which
// it does not see: whether a node is running, and where the running scene draws it. The
// stage answers for its running scene and hands this to its dispatcher.
#pragma once

#include <unordered_map>

namespace lace {

class Node;

class ListenerOrder {
public:
    // A listener's node hears nothing while it is not running.
    virtual bool isRunning(const Node* node) const = 0;
    // Numbers every node under the running scene in drawing order, the back-most 0; a
    // node without a number is outside the running scene and hears nothing.
    virtual void numberInDrawingOrder(std::unordered_map<const Node*, int>& index) const = 0;

protected:
    ListenerOrder() = default;
    ~ListenerOrder() = default;
};

}  // namespace lace
