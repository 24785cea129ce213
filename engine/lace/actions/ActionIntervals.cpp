// The simple interval actions: move, scale, rotate, jump, fade, delay.
#include <algorithm>
#include <cmath>

#include "lace/actions/DelayTime.h"
#include "lace/actions/FadeIn.h"
#include "lace/actions/FadeOut.h"
#include "lace/actions/FadeTo.h"
#include "lace/actions/JumpBy.h"
#include "lace/actions/JumpTo.h"
#include "lace/actions/MoveBy.h"
#include "lace/actions/MoveTo.h"
#include "lace/actions/RotateBy.h"
#include "lace/actions/RotateTo.h"
#include "lace/actions/ScaleBy.h"
#include "lace/actions/ScaleTo.h"
#include "lace/scene/Node.h"

namespace lace {

namespace {
// A new action, handed out only when its init succeeded.
template <typename T>
[[nodiscard]] T* handOut(T* a, bool initialised) {
    // Callers set all fields before coming here, because a failed init deletes the action and only
    // null is left to return.
    if (!initialised) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}
}  // namespace

// ---- MoveBy / MoveTo ----

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    return handOut(a, a->initWithDuration(duration, delta));
}

// The base turns a negative duration into 0, and the whole delta is then applied on the first
// step.
bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _delta = delta;
    return true;
}

// Takes only the settings; the copy reads its own start position when it is started.
MoveBy* MoveBy::clone() const {
    return MoveBy::create(_duration, _delta);
}
MoveBy* MoveBy::reverse() const {
    return MoveBy::create(_duration, -_delta);
}

// _start is the base the path is measured from and _previous the position last written. They begin
// equal, so the first update sees no outside movement.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target) return;
    // Carry over whatever moved the target since our last step.
    _start += _target->getPosition() - _previous;
    // Computed from the start each time rather than added to the last position, so the path itself
    // does not depend on the frame rate.
    Vec2 p = _start + _delta * t;
    _target->setPosition(p);
    _previous = p;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    return handOut(a, a->initWithDuration(duration, position));
}

// Only the end point is known here; the delta has to wait for the target's position in
// startWithTarget().
bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _end = position;
    return true;
}

MoveTo* MoveTo::clone() const {
    return MoveTo::create(_duration, _end);
}
// The way back would need the start point, which is read only when the action starts.
MoveTo* MoveTo::reverse() const {
    reportNoReverse();
    return nullptr;
}

// Turns the end point into a delta from where the node stands now: from (2,0) to (10,0) it is
// (8,0). The same action can therefore be started again from another place.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    _delta = _end - target->getPosition();
}

// Uses the MoveBy path, so a node pushed aside by something else ends at the end point plus that
// push.
void MoveTo::update(float t) {
    if (!_target) return;
    // The step passes exactly 1 at the end, so comparing floats for equality works here. Start
    // plus delta could miss the end point by a rounding error.
    if (t == 1 && _target->getPosition() == _previous) {
        // Land exactly on the end point when nothing else moved the target.
        _target->setPosition(_end);
        _previous = _end;
        return;
    }
    MoveBy::update(t);
}

// ---- ScaleTo / ScaleBy ----

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    return handOut(a, a->initWithDuration(duration, scaleX, scaleY));
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _endX = scaleX;
    _endY = scaleY;
    return true;
}

ScaleTo* ScaleTo::clone() const {
    return ScaleTo::create(_duration, _endX, _endY);
}
ScaleTo* ScaleTo::reverse() const {
    reportNoReverse();
    return nullptr;
}

// The start scale is read at each start, not at creation, so the action continues from whatever
// scale the node has by then.
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!_target) return;
    // Exactly the end value at the end; an easing curve may pass beyond 1 on the way.
    if (t == 1) {
        _target->setScale(_endX, _endY);
        return;
    }
    // Writes an absolute scale, unlike the moves: a change made elsewhere while this runs is
    // overwritten on the next frame. From 1 to 2, t = 0.5 gives 1.5.
    _target->setScale(_startX + (_endX - _startX) * t, _startY + (_endY - _startY) * t);
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* a = new ScaleBy();
    // Only the duration is set, through the base; the end scale depends on the target and is
    // worked out at the start.
    const bool initialised = a->ActionInterval::initWithDuration(duration);
    a->_factorX = factorX;
    a->_factorY = factorY;
    return handOut(a, initialised);
}

ScaleBy* ScaleBy::clone() const {
    return ScaleBy::create(_duration, _factorX, _factorY);
}
// Undoing a factor means dividing by it, so 2 becomes 0.5, while a factor of 0 on either axis
// cannot be undone and gives null.
ScaleBy* ScaleBy::reverse() const {
    if (_factorX == 0 || _factorY == 0) {
        reportNoReverse();
        return nullptr;
    }
    return ScaleBy::create(_duration, 1 / _factorX, 1 / _factorY);
}

// The base call must come first, since it reads the start scale that is multiplied here: 1.5 with
// a factor of 2 ends at 3. ScaleTo::update then does the rest.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    _endX = _startX * _factorX;
    _endY = _startY * _factorY;
}

// ---- RotateTo / RotateBy ----

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo();
    return handOut(a, a->initWithDuration(duration, degrees));
}

bool RotateTo::initWithDuration(float duration, float degrees) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _end = degrees;
    return true;
}

RotateTo* RotateTo::clone() const {
    return RotateTo::create(_duration, _end);
}
RotateTo* RotateTo::reverse() const {
    reportNoReverse();
    return nullptr;
}

// Turns the shorter way round when the raw difference is at most 540 degrees. From 350 to 10 the
// difference is -340, which becomes 20, so the node ends at 370, the same heading as 10. A
// difference of exactly 180 keeps its sign.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Drops whole turns left by earlier rotations but keeps the sign, giving a start between -360
    // and 360.
    _start = std::fmod(target->getRotation(), 360.0f);
    _diff = _end - _start;
    if (_diff > 180) _diff -= 360;
    if (_diff < -180) _diff += 360;
}

void RotateTo::update(float t) {
    if (_target) _target->setRotation(_start + _diff * t);
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    auto* a = new RotateBy();
    return handOut(a, a->initWithDuration(duration, deltaDegrees));
}

bool RotateBy::initWithDuration(float duration, float deltaDegrees) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _delta = deltaDegrees;
    return true;
}

RotateBy* RotateBy::clone() const {
    return RotateBy::create(_duration, _delta);
}
RotateBy* RotateBy::reverse() const {
    return RotateBy::create(_duration, -_delta);
}

// The angle is not folded here, so a delta of 720 really makes two full turns.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(float t) {
    if (_target) _target->setRotation(_start + _delta * t);
}

// ---- JumpBy / JumpTo ----

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* a = new JumpBy();
    return handOut(a, a->initWithDuration(duration, delta, height, jumps));
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _delta = delta;
    _height = height;
    // At least one jump: with 0 the fraction in update() would stay at 0 and there would be no
    // arc.
    _jumps = jumps < 1 ? 1 : jumps;
    return true;
}

JumpBy* JumpBy::clone() const {
    return JumpBy::create(_duration, _delta, _height, _jumps);
}
// Only the travel is turned round; the arcs still rise by the same height.
JumpBy* JumpBy::reverse() const {
    return JumpBy::create(_duration, -_delta, _height, _jumps);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

// Adds a parabola for each jump to a straight line along the delta. With two jumps, t = 0.25 gives
// frac 0.5 and the full height, t = 0.5 gives frac 0 and a landing halfway. At t = 1 frac is 0
// again, so the end is exactly the delta.
void JumpBy::update(float t) {
    if (!_target) return;
    float frac = std::fmod(t * _jumps, 1.0f);
    float y = _height * 4 * frac * (1 - frac) + _delta.y * t;
    float x = _delta.x * t;
    // Takes in movement from elsewhere since the last step, as MoveBy does.
    _start += _target->getPosition() - _previous;
    Vec2 p = _start + Vec2(x, y);
    _target->setPosition(p);
    _previous = p;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* a = new JumpTo();
    // The zero delta only fills the parameter; startWithTarget() replaces it once the target's
    // position is known.
    const bool initialised = a->initWithDuration(duration, Vec2(), height, jumps);
    a->_end = position;
    return handOut(a, initialised);
}

JumpTo* JumpTo::clone() const {
    return JumpTo::create(_duration, _end, _height, _jumps);
}
JumpTo* JumpTo::reverse() const {
    reportNoReverse();
    return nullptr;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    _delta = _end - target->getPosition();
}

// Lands as MoveTo does: on the exact end point if nothing else moved the node, otherwise with that
// shift kept.
void JumpTo::update(float t) {
    if (!_target) return;
    if (t == 1 && _target->getPosition() == _previous) {
        _target->setPosition(_end);
        _previous = _end;
        return;
    }
    JumpBy::update(t);
}

// ---- FadeTo / FadeIn / FadeOut ----

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    return handOut(a, a->initWithDuration(duration, opacity));
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _to = opacity;
    return true;
}

FadeTo* FadeTo::clone() const {
    return FadeTo::create(_duration, _to);
}
FadeTo* FadeTo::reverse() const {
    reportNoReverse();
    return nullptr;
}

// Fades from the opacity the node has at the start, so FadeIn on a node already at 255 changes
// nothing.
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) return;
    if (t == 1) {
        _target->setOpacity(_to);
        return;
    }
    // An easing curve may overshoot; a byte must not wrap.
    const float v = _from + (_to - _from) * t;
    // The cast drops the fraction: from 200 to 50, t = 0.25 gives 162.5 and writes 162. The exact
    // end value comes from the t = 1 case above.
    _target->setOpacity(static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f)));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    return handOut(a, a->initWithDuration(duration, 255));
}
FadeIn* FadeIn::clone() const {
    return FadeIn::create(_duration);
}
// Goes to opacity 0, not back to the opacity the node had before the fade in.
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(_duration);
}

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    return handOut(a, a->initWithDuration(duration, 0));
}
FadeOut* FadeOut::clone() const {
    return FadeOut::create(_duration);
}
FadeTo* FadeOut::reverse() const {
    return FadeIn::create(_duration);
}

// ---- DelayTime ----

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    return handOut(a, a->initWithDuration(duration));
}
DelayTime* DelayTime::clone() const {
    return DelayTime::create(_duration);
}
// Waiting is the same in both directions, so a sequence holding delays can still be reversed.
DelayTime* DelayTime::reverse() const {
    return DelayTime::create(_duration);
}
// Leaves the target alone; the action matters only for the time its duration takes up, for example
// between two parts of a Sequence.
void DelayTime::update(float) {}

}  // namespace lace
