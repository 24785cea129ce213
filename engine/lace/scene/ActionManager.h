// Runs actions, per target.
//
// How it works: a target is retained while it has actions; its actions step in
// the order they were added, once a frame (the stage's scheduler calls
// update at the highest priority, before any node's update). A paused target's
// actions wait (a node pauses on leaving the running scene and resumes on
// entering it). Actions may be added, stopped or finished from inside any
// action's callback: slots are cleared at once and swept after the pass.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "lace/base/Ref.h"

namespace lace {

class Action;
class Node;

class ActionManager : public Ref {
public:
    [[nodiscard]] static ActionManager* create();
    ~ActionManager() override;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    ActionManager() = default;

    struct Element {
        Node* target;                  // retained while the element lives
        std::vector<Action*> actions;  // retained; null = removed, swept later
        bool paused = false;
    };

    Element* find(const Node* target) const;
    void detach(Element* e, size_t index);
    void sweep();

    std::vector<std::unique_ptr<Element>> _elements;  // in order of first action
    std::unordered_map<const Node*, Element*> _index;
    bool _updating = false;
};

}  // namespace lace
