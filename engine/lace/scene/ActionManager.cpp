/*
 * Steps the actions of many targets from update, with one element per target and an index for
 * finding it. Removing an action only nulls its slot, so the positions a running pass holds stay
 * valid. sweep later erases the null slots, drops elements left empty and releases their targets.
 * Outside a pass the remove methods sweep before they return; during one, the outermost update
 * sweeps at its end.
 */
#include "lace/scene/ActionManager.h"

#include <algorithm>

#include "lace/base/Log.h"
#include "lace/scene/Action.h"
#include "lace/scene/Node.h"

namespace lace {

ActionManager* ActionManager::create() {
    auto* m = new ActionManager();
    m->autorelease();
    return m;
}

ActionManager::~ActionManager() {
    // With the flag cleared, removeAllActions may sweep, which gives back the references held on
    // the targets.
    _updating = false;
    removeAllActions();
    sweep();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _index.find(target);
    return it == _index.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    LACE_ASSERT(action && target, "ActionManager::addAction: action and target are required");
    if (!action || !target) return;
    Element* e = find(target);
    if (!e) {
        auto owned = std::make_unique<Element>();
        owned->target = target;
        // The argument counts only when the element is new; a target that already has one keeps
        // its present paused state.
        owned->paused = paused;
        target->retain();
        e = owned.get();
        _elements.push_back(std::move(owned));
        _index[target] = e;
    }
    // A cleared slot no longer matches, so an action removed earlier in the same pass can be added
    // again.
    if (std::find(e->actions.begin(), e->actions.end(), action) != e->actions.end()) {
        logWarning("ActionManager: the action is already running on this target");
        return;
    }
    action->retain();
    // The slot is filled before startWithTarget runs, so code called from there can already find
    // or remove the action.
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::detach(Element* e, size_t index) {
    Action* a = e->actions[index];
    if (!a) return;
    // Cleared before stop(), so that a removal made from inside stop() finds nothing here and the
    // action is stopped and released once.
    e->actions[index] = nullptr;
    // A null target means the action was stopped already.
    if (a->getTarget()) a->stop();
    a->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& e : _elements) {
        auto it = std::find(e->actions.begin(), e->actions.end(), action);
        if (it != e->actions.end()) {
            detach(e.get(), static_cast<size_t>(it - e->actions.begin()));
            break;
        }
    }
    if (!_updating) sweep();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Element* e = find(target)) {
        for (size_t i = 0; i < e->actions.size(); ++i) {
            if (e->actions[i] && e->actions[i]->getTag() == tag) {
                detach(e, i);
                break;
            }
        }
    }
    if (!_updating) sweep();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (Element* e = find(target)) {
        for (size_t i = 0; i < e->actions.size(); ++i)
            if (e->actions[i] && e->actions[i]->getTag() == tag) detach(e, i);
    }
    if (!_updating) sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (Element* e = find(target)) {
        for (size_t i = 0; i < e->actions.size(); ++i)
            detach(e, i);
    }
    if (!_updating) sweep();
}

void ActionManager::removeAllActions() {
    for (size_t k = 0; k < _elements.size(); ++k) {
        Element* e = _elements[k].get();
        for (size_t i = 0; i < e->actions.size(); ++i)
            detach(e, i);
    }
    if (!_updating) sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Element* e = find(target)) {
        for (Action* a : e->actions)
            if (a && a->getTag() == tag) return a;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    // Counts live slots only, as cleared ones stay in the vector until the sweep.
    return static_cast<size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const auto& e : _elements)
        n += getNumberOfRunningActionsInTarget(e->target);
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* e = find(target);
    return e && e->paused;
}

// Must not run while update is looping, because it moves slots: if a pass has just cleared index 1
// of [A, null, B], sweeping gives [A, B], and going on to index 2 would miss B.
void ActionManager::sweep() {
    std::vector<Node*> released;
    for (auto& e : _elements) {
        std::erase(e->actions, nullptr);
        if (e->actions.empty()) {
            _index.erase(e->target);
            released.push_back(e->target);
        }
    }
    std::erase_if(_elements, [](const auto& e) { return e->actions.empty(); });
    // Release last: a target's destructor may stop other actions and come back here.
    for (Node* n : released)
        n->release();
}

void ActionManager::update(float dt) {
    // An update called from inside an action must leave flag and sweep to the outer one, whose
    // loop is still using the slots.
    const bool outer = !_updating;
    _updating = true;
    // Indices rather than iterators, since a callback may append elements or actions and
    // reallocate either vector. The Element itself stays put behind its unique_ptr, so e remains
    // valid.
    for (size_t k = 0; k < _elements.size(); ++k) {
        Element* e = _elements[k].get();
        // Actions added during this pass take their first (t = 0) step in it too.
        for (size_t i = 0; i < e->actions.size() && !e->paused; ++i) {
            Action* a = e->actions[i];
            if (!a) continue;
            // step may remove the action and drop the manager's reference; this one keeps it alive
            // for the checks that follow.
            a->retain();
            a->step(dt);
            // The slot is read again because step may have cleared it, in which case detach has
            // already done its work.
            if (e->actions[i] == a && a->isDone()) detach(e, i);
            a->release();
        }
    }
    if (outer) {
        _updating = false;
        sweep();
    }
}

}  // namespace lace
