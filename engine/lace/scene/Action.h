// The base of everything a node can run over time.
//
// How it works: the action manager calls step(dt) once a frame on every running
// action of an unpaused target; interval actions turn the time into a progress
// t in [0, 1] and call update(t), which is where an action changes its target.
// Composite actions (sequence, spawn, repeat, ease) drive their inner actions
// through update(t) directly. stop() detaches the action from its target; an
// action that is stopped while one of its own callbacks runs notices it (its
// target is null again) and does nothing more.
#pragma once

#include "lace/base/Ref.h"

namespace lace {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A fresh copy, not started, so one description can run on several nodes.
    virtual Action* clone() const = 0;
    // The action that undoes this one, or null (with a log line) where none is defined.
    [[nodiscard]] virtual Action* reverse() const;

    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt);
    virtual void update(float t);

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;
    // The log line of an action that has no reverse.
    void reportNoReverse() const;

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

}  // namespace lace
