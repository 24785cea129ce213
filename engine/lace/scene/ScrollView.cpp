/*
 * Scrolls a container node inside a view of fixed size; the content offset is simply the
 * container's position. A touch becomes a drag once it passes a threshold, and lifting the finger
 * starts either a glide or a bounce back into range. update() advances whichever of those is
 * active, and also the tweens requested by code. Movement made here goes through moveTo() and on
 * to notifyIfMoved(), which tells the delegate about real changes only. Drags, glides and tweens
 * share _velocity, _touchId and the _decelerating and _animating flags, so starting one usually
 * means stopping another.
 */
#include "lace/scene/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "lace/base/Log.h"
#include "lace/events/EventDispatcher.h"
#include "lace/events/EventListenerTouchOneByOne.h"
#include "lace/events/Touch.h"
#include "lace/renderer/Renderer.h"
#include "lace/scene/Scheduler.h"
#include "lace/scene/ScrollViewDelegate.h"
#include "lace/scene/Stage.h"

namespace lace {

ScrollView::ScrollView() = default;

// The listener's callbacks hold a bare pointer to this view, so it has to leave the dispatcher
// before the view goes. The release matches the retain in initWithViewSize().
ScrollView::~ScrollView() {
    if (_listener) {
        if (EventDispatcher* d = Stage::getInstance()->getEventDispatcher())
            d->removeEventListener(_listener);
        _listener->release();
    }
}

ScrollView* ScrollView::create() {
    return create(Size(200, 200));
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* v = new ScrollView();
    if (v->initWithViewSize(viewSize, container)) {
        v->autorelease();
        return v;
    }
    delete v;
    return nullptr;
}

bool ScrollView::init() {
    return initWithViewSize(Size(200, 200));
}

// A missing container is replaced by a plain node, so after a successful init there is one to
// scroll.
bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    if (!container) container = Node::create();
    if (!container) return false;
    setContainer(container);
    setViewSize(viewSize);

    _listener = EventListenerTouchOneByOne::create();
    _listener->retain();
    _listener->setSwallowTouches(false);
    _listener->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    _listener->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    _listener->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    _listener->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
    return true;
}

// Runs on each entry to the scene, so it checks first that the listener is not already registered.
void ScrollView::registerListener() {
    EventDispatcher* d = Stage::getInstance()->getEventDispatcher();
    if (d && _listener && !d->hasEventListener(_listener))
        d->addEventListenerWithSceneGraphPriority(_listener, this);
}

void ScrollView::onEnter() {
    Layer::onEnter();
    registerListener();
    ensureUpdate();
}

void ScrollView::onExit() {
    // A finger that was down is gone with the view; the content stays where it is.
    _touchId = kNoTouch;
    _touchMoved = false;
    Layer::onExit();
}

// Called wherever a motion starts, since glides and tweens advance only in update(). The check
// avoids scheduling it again.
void ScrollView::ensureUpdate() {
    Scheduler* s = Stage::getInstance()->getScheduler();
    if (s && !s->isUpdateScheduled(this)) scheduleUpdate();
}

// ---- geometry ----

void ScrollView::setViewSize(const Size& size) {
    _viewSize = Size(std::max(0.0f, size.width), std::max(0.0f, size.height));
    // The qualified call sets this node's own size; the plain setContentSize() would resize the
    // container instead.
    Node::setContentSize(_viewSize);
}

void ScrollView::setContentSize(const Size& size) {
    if (_container) {
        _container->setContentSize(size);
    } else {
        Node::setContentSize(size);
    }
}

const Size& ScrollView::getContentSize() const {
    return _container ? _container->getContentSize() : _contentSize;
}

void ScrollView::setContainer(Node* container) {
    if (!container) {
        logWarning("ScrollView: setContainer with no container");
        return;
    }
    if (container == _container) return;
    // The order matters: cancelDrag() can start a bounce tween for the old container, and
    // stopAnimatedContentOffset() then ends it before the new one is in place.
    cancelDrag();
    stopDeceleration();
    stopAnimatedContentOffset();
    if (_container) removeChild(_container, true);
    _container = container;
    // With the anchor out of play, the position is the container's bottom-left corner, which the
    // offset arithmetic relies on.
    _container->setIgnoreAnchorPointForPosition(true);
    _container->setAnchorPoint(Vec2::ZERO);
    _container->setPosition(Vec2::ZERO);
    addChild(_container);
    // Home positions were chosen for the previous content and do not apply to this one.
    _homeSet[0] = _homeSet[1] = false;
    notifyIfMoved();
}

// ---- offset ----

Vec2 ScrollView::getContentOffset() const {
    return _container ? _container->getPosition() : Vec2();
}

// The lowest offset lines up the far edges of content and view: a view of 200 over content of 500
// at scale 1 gives -300, so offsets run from -300 to 0. Content of 120 gives 80, above the maximum
// of 0, which is how restingOffset() recognises content smaller than the view.
Vec2 ScrollView::minContainerOffset() const {
    const Size& c = getContentSize();
    return Vec2(_viewSize.width - c.width * (_container ? _container->getScaleX() : 1),
                _viewSize.height - c.height * (_container ? _container->getScaleY() : 1));
}

Vec2 ScrollView::maxContainerOffset() const {
    return Vec2();
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    stopDeceleration();
    stopAnimatedContentOffset();
    // Code may place the content anywhere, as nothing is clamped here. The place is remembered as
    // home, where content smaller than the view comes to rest.
    _home = offset;
    _homeSet[0] = _homeSet[1] = true;
    moveTo(offset);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    stopDeceleration();
    _home = offset;
    _homeSet[0] = _homeSet[1] = true;
    // Written as a negation so that a NaN duration also jumps straight to the target.
    if (!(duration > 0)) {
        stopAnimatedContentOffset();
        moveTo(offset);
        return;
    }
    startTween(offset, duration);
}

void ScrollView::startTween(const Vec2& to, float duration) {
    // Starting from the current offset lets a new tween replace a running one without a jump.
    _tweenFrom = getContentOffset();
    _tweenTo = to;
    _tweenTime = 0;
    _tweenDuration = duration;
    _animating = true;
    ensureUpdate();
}

void ScrollView::stopDeceleration() {
    _decelerating = false;
    _velocity = Vec2();
}

void ScrollView::stopAnimatedContentOffset() {
    _animating = false;
}

void ScrollView::moveTo(const Vec2& offset) {
    if (!_container) return;
    _container->setPosition(offset);
    notifyIfMoved();
}

void ScrollView::notifyIfMoved() {
    Vec2 now = getContentOffset();
    if (now == _lastNotified) return;
    // Stored before the delegate is called, so a nested call at the same offset does not report it
    // twice.
    _lastNotified = now;
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

// Answers where the content would settle from the given offset. With a range of -300 to 0, -340
// settles at -300 and -120 stays. An axis the direction does not scroll is returned unchanged, so
// it never causes a bounce.
Vec2 ScrollView::restingOffset(const Vec2& offset) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 r = offset;
    auto settle = [&](float v, float l, float h, int axis, float home) {
        if (l <= h) return std::clamp(v, l, h);
        return _homeSet[axis] ? home : l;  // smaller than the view: where the code put it
    };
    if (_direction == Direction::HORIZONTAL || _direction == Direction::BOTH)
        r.x = settle(offset.x, lo.x, hi.x, 0, _home.x);
    if (_direction == Direction::VERTICAL || _direction == Direction::BOTH)
        r.y = settle(offset.y, lo.y, hi.y, 1, _home.y);
    return r;
}

void ScrollView::bounceIfNeeded() {
    Vec2 now = getContentOffset();
    Vec2 rest = restingOffset(now);
    // Exact comparison works because clamping returns an in-range value unchanged.
    if (rest == now) return;
    startTween(rest, kBounceDuration);
}

Vec2 ScrollView::restrict(const Vec2& d) const {
    switch (_direction) {
        case Direction::HORIZONTAL:
            return Vec2(d.x, 0);
        case Direction::VERTICAL:
            return Vec2(0, d.y);
        case Direction::BOTH:
            return d;
        case Direction::NONE:
            break;
    }
    return Vec2();
}

// ---- touch ----

void ScrollView::setTouchEnabled(bool enabled) {
    _touchEnabled = enabled;
    if (_listener) _listener->setEnabled(enabled);
    if (!enabled) cancelDrag();
}

// Ends the drag without a glide. Only a touch that really dragged can have pulled the content out
// of range, so a mere tap starts no bounce.
void ScrollView::cancelDrag() {
    if (_touchId == kNoTouch) return;
    bool moved = _touchMoved;
    _touchId = kNoTouch;
    _touchMoved = false;
    _velocity = Vec2();
    if (moved) bounceIfNeeded();
}

bool ScrollView::isTouchInside(const Vec2& worldPoint) const {
    if (_viewSize.width <= 0 || _viewSize.height <= 0) return false;
    // Testing in the view's own space keeps the hit area right when the view is moved, scaled or
    // rotated.
    Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(Vec2(), _viewSize).containsPoint(p);
}

bool ScrollView::onTouchBegan(Touch* touch) {
    // One finger at a time: while an id is held, further touches are turned away.
    if (!touch || !_touchEnabled || !_running || _touchId != kNoTouch) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (!isTouchInside(touch->getLocation())) return false;
    // A motion the scheduler dropped (all of this node's schedules stopped) is over.
    Scheduler* s = Stage::getInstance()->getScheduler();
    // Without this, the ensureUpdate() below would bring the abandoned glide or tween back to
    // life.
    if (s && !s->isUpdateScheduled(this)) {
        _decelerating = false;
        _animating = false;
    }
    ensureUpdate();
    _touchId = touch->getID();
    _touchStartWorld = touch->getLocation();
    _lastTouchPoint = convertToNodeSpace(touch->getLocation());
    _touchMoved = false;
    _movedThisFrame = false;
    // Zero speed means a running glide adds nothing more to the offset. A tween carries on until
    // the finger has passed the drag threshold.
    _velocity = Vec2();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!touch || touch->getID() != _touchId) return;
    if (!_touchMoved) {
        // The start point stays in _lastTouchPoint until the threshold is passed, so the first
        // step covers the whole distance: a finger already 12 units away moves the content by 12,
        // at scale 1.
        if (touch->getLocation().distance(_touchStartWorld) <= kDragThreshold) return;
        // The finger takes the content over from any motion still running.
        _touchMoved = true;
        stopDeceleration();
        stopAnimatedContentOffset();
    }
    // Measured in the view's space and not the container's, which moves with the finger and would
    // distort the difference.
    Vec2 p = convertToNodeSpace(touch->getLocation());
    Vec2 delta = _scrollEnabled ? restrict(p - _lastTouchPoint) : Vec2();
    _lastTouchPoint = p;
    // The last step serves as the speed, in units per frame, since update() adds it once per
    // frame.
    _velocity = delta;
    _movedThisFrame = true;
    // No clamping here: the content may be dragged past its edge, and the end of the touch brings
    // it back.
    if (delta.x != 0 || delta.y != 0) moveTo(getContentOffset() + delta);
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (!touch || touch->getID() != _touchId) return;
    bool moved = _touchMoved;
    _touchId = kNoTouch;
    _touchMoved = false;
    if (!moved) return;  // a tap never scrolls
    Vec2 now = getContentOffset();
    // A glide starts only from an offset within range; content already pulled past an edge bounces
    // back at once, however fast the finger was.
    if (_velocity.length() >= kMinSpeed && restingOffset(now) == now) {
        _decelerating = true;
        ensureUpdate();
    } else {
        _velocity = Vec2();
        bounceIfNeeded();
    }
}

void ScrollView::onTouchCancelled(Touch* touch) {
    if (!touch || touch->getID() != _touchId) return;
    cancelDrag();
}

// ---- frame ----

void ScrollView::update(float dt) {
    // A finger that stood still for a frame has no speed left to give.
    if (_touchId != kNoTouch && _touchMoved) {
        if (!_movedThisFrame) _velocity = Vec2();
        _movedThisFrame = false;
    }
    if (_decelerating) {
        // The step ignores dt, so a glide's pace follows the frame rate, whereas the tween below
        // follows time.
        Vec2 next = getContentOffset() + _velocity;
        _velocity *= kDecelerationFactor;
        moveTo(next);
        // The glide is allowed one step beyond the edge before it stops. The bounce then starts
        // from there and makes its first move on the next update, because the tween branch is
        // skipped in this one.
        bool pastEdge = !(restingOffset(next) == next);
        if (_velocity.length() < kMinSpeed || pastEdge) {
            stopDeceleration();
            bounceIfNeeded();
        }
    } else if (_animating) {
        _tweenTime += dt;
        float t = _tweenDuration > 0 ? std::min(1.0f, _tweenTime / _tweenDuration) : 1.0f;
        float e = 1 - (1 - t) * (1 - t);  // eases out: fast away, gentle arrival
        // Halfway through, e is 0.75, so a tween from 0 to -300 is already at -225. The last step
        // uses the target itself, free of rounding, so that it compares equal to the resting
        // offset.
        moveTo(t >= 1 ? _tweenTo : _tweenFrom + (_tweenTo - _tweenFrom) * e);
        if (t >= 1) _animating = false;
    }
    notifyIfMoved();  // an action may have moved the container
}

void ScrollView::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    if (!_clipToBounds || !renderer) {
        Layer::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // Layer::visit() is given the parent's transform, so the view's own is worked out separately
    // for the clip.
    Mat4 t = parentTransform * getNodeToParentTransform();
    // The view's corners in world space; the scissor is their upright bounding box.
    Vec2 c[4] = {t.transformPoint(Vec2(0, 0)), t.transformPoint(Vec2(_viewSize.width, 0)),
                 t.transformPoint(Vec2(0, _viewSize.height)),
                 t.transformPoint(Vec2(_viewSize.width, _viewSize.height))};
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vec2& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Scissor boxes are upright, so a rotated view clips loosely: a 100 x 100 view turned by 45
    // degrees gets a box about 141 wide. The push is paired with the pop after the visit, or the
    // box would also clip nodes drawn later.
    renderer->pushScissor(Rect(minX, minY, maxX - minX, maxY - minY));
    Layer::visit(renderer, parentTransform, parentFlags);
    renderer->popScissor();
}

}  // namespace lace
