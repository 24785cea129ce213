// The instant actions: call, show, hide, place, remove self.
#include "lace/actions/CallFunc.h"
#include "lace/actions/CallFuncN.h"
#include "lace/actions/Hide.h"
#include "lace/actions/Place.h"
#include "lace/actions/RemoveSelf.h"
#include "lace/actions/Show.h"
#include "lace/scene/Node.h"

namespace lace {

namespace {
// Returns the argument's own type, so the create functions need no cast.
template <typename T>
T* autoreleased(T* a) {
    a->autorelease();
    return a;
}
}  // namespace

CallFunc* CallFunc::create(std::function<void()> func) {
    auto* a = new CallFunc();
    a->_func = std::move(func);
    return autoreleased(a);
}
CallFunc* CallFunc::clone() const {
    return create(_func);
}
// A call has no opposite, so it is simply made again; this lets a sequence that contains calls be
// reversed.
CallFunc* CallFunc::reverse() const {
    return clone();
}
void CallFunc::update(float) {
    if (!_func) return;
    // Hold our own copy and ourselves: the function may stop or drop this action.
    RefPtr<CallFunc> self(this);
    auto f = _func;
    f();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> func) {
    auto* a = new CallFuncN();
    a->_func = std::move(func);
    return autoreleased(a);
}
CallFuncN* CallFuncN::clone() const {
    return create(_func);
}
CallFuncN* CallFuncN::reverse() const {
    return clone();
}
void CallFuncN::update(float) {
    if (!_func) return;
    RefPtr<CallFuncN> self(this);
    auto f = _func;
    // The target is read at the call and may be null if the action was not started. Nothing here
    // touches it afterwards, since the function may stop this action.
    f(_target);
}

Show* Show::create() {
    return autoreleased(new Show());
}
Show* Show::clone() const {
    return create();
}
// The reverse hides the node whatever its visibility was before Show ran.
ActionInstant* Show::reverse() const {
    return Hide::create();
}
void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
Hide* Hide::clone() const {
    return create();
}
ActionInstant* Hide::reverse() const {
    return Show::create();
}
void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

Place* Place::create(const Vec2& position) {
    auto* a = new Place();
    a->_position = position;
    return autoreleased(a);
}
Place* Place::clone() const {
    return create(_position);
}
// Sets an absolute position; a MoveBy running on the same node sees the jump as an outside move
// and carries it along.
void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf();
    a->_cleanup = cleanup;
    return autoreleased(a);
}
RemoveSelf* RemoveSelf::clone() const {
    return create(_cleanup);
}
// Removal may stop this action and clear _target, so it is the last thing done. A sequence checks
// its own target after this update for the same reason.
void RemoveSelf::update(float) {
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

}  // namespace lace
