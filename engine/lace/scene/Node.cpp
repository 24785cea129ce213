/*
 * Keeps a tree of nodes and carries drawing, transforms, looks and lifecycle callbacks through it.
 * A parent holds a reference to each child and the child keeps a plain pointer back; insertChild()
 * makes that pair, and removeChild() or the destructor undoes it. Adding or re-ordering only marks
 * the children unsorted, and the sort waits until they are next drawn or read. Actions and
 * schedules are kept by the stage's managers under this node, and the running flag decides whether
 * they start at once or wait for onEnter().
 */
#include "lace/scene/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "lace/base/Log.h"
#include "lace/events/EventDispatcher.h"
#include "lace/events/Touch.h"
#include "lace/scene/ActionManager.h"
#include "lace/scene/Scene.h"
#include "lace/scene/Scheduler.h"
#include "lace/scene/Stage.h"

namespace lace {

namespace {
// Global so that a child moved between parents still sorts after the ones already there.
uint64_t g_nextArrival = 1;
}  // namespace

Node::Node() = default;

Node::~Node() {
    // Nothing may call back into a dead node: its schedules and listeners go with it.
    // (The action manager holds a node while it has actions, so none are left here.)
    Stage* stage = Stage::getInstance();
    if (Scheduler* s = stage->getScheduler()) s->unscheduleAllForTarget(this);
    if (EventDispatcher* d = stage->getEventDispatcher()) d->removeEventListenersForTarget(this);
    for (Node* child : _children) {
        // A child that someone else still holds outlives this node, so its back pointer is cleared
        // before the reference is dropped.
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
}

Node* Node::create() {
    Node* n = new Node();
    if (n->init()) {
        n->autorelease();
        return n;
    }
    delete n;
    return nullptr;
}

bool Node::init() {
    return true;
}

// ---- drawing ----

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // Returning here hides the whole subtree, whatever the children's own visible flags say.
    if (!_visible) return;
    Mat4 transform = parentTransform * getNodeToParentTransform();
    sortAllChildren();
    // Sorted children have the negative z-orders first, so one index splits the list: with
    // z-orders -2, -1, 0, 3 the first loop stops at i = 2, the node draws itself, and the second
    // loop carries on from there.
    size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i)
        _children[i]->visit(renderer, transform, parentFlags);
    draw(renderer, transform, parentFlags);
    for (; i < _children.size(); ++i)
        _children[i]->visit(renderer, transform, parentFlags);
}

void Node::draw(Renderer*, const Mat4&, uint32_t) {}

// ---- geometry ----

void Node::setPosition(const Vec2& position) {
    _position = position;
}
void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
}
Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
}
void Node::setContentSize(const Size& size) {
    _contentSize = size;
}
// Goes through the virtual per-axis setters, so a subclass that overrides those sees this call
// too.
void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}
void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}
void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
}
void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
}
void Node::setRotation(float degrees) {
    _rotation = degrees;
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
}

// The factors apply to a point from right to left: anchor shift, scale, rotation, translation. For
// position (100, 50), size 40x20, anchor (0.5, 0.5) and scale 2, the corner (0, 0) goes to (-20,
// -10), then (-40, -20), then (60, 30).
Mat4 Node::getNodeToParentTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    Vec2 translate = _position;
    // Cancels the anchor shift at the end, so an unscaled, unrotated node has its corner on the
    // position, while scaling and rotation still pivot on the anchor.
    if (_ignoreAnchorPointForPosition) translate += anchor;
    Mat4 m = Mat4::translation(translate.x, translate.y);
    // The node's angle is clockwise and the matrix's counter-clockwise, hence the minus sign.
    if (_rotation != 0) m = m * Mat4::rotationZ(-degreesToRadians(_rotation));
    if (_scaleX != 1 || _scaleY != 1) m = m * Mat4::scaling(_scaleX, _scaleY);
    if (anchor.x != 0 || anchor.y != 0) m = m * Mat4::translation(-anchor.x, -anchor.y);
    return m;
}

Mat4 Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverseAffine();
}

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 m = getNodeToParentTransform();
    // Each ancestor multiplies on the left, since its transform applies after those below it. For
    // a node without a parent the result is just its own transform.
    for (const Node* p = _parent; p; p = p->_parent)
        m = p->getNodeToParentTransform() * m;
    return m;
}

Mat4 Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverseAffine();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().transformPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().transformPoint(nodePoint);
}

// Transforms all four corners and takes their extremes, because rotation can make any of them the
// outermost. A 40x20 node at the origin with anchor (0, 0), turned by 90 degrees, gives x 0, y
// -40, width 20, height 40.
Rect Node::getBoundingBox() const {
    Mat4 m = getNodeToParentTransform();
    const Vec2 corners[4] = {{0, 0},
                             {_contentSize.width, 0},
                             {0, _contentSize.height},
                             {_contentSize.width, _contentSize.height}};
    Vec2 lo = m.transformPoint(corners[0]), hi = lo;
    for (const Vec2& c : corners) {
        Vec2 p = m.transformPoint(c);
        lo = Vec2(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = Vec2(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

// ---- looks ----

void Node::setVisible(bool visible) {
    _visible = visible;
}
void Node::setOpacity(uint8_t opacity) {
    _opacity = opacity;
}
void Node::setColor(const Color3B& color) {
    _color = color;
}

// The parent's cascade flag counts here, not this node's own, and the climb ends at the first
// parent that does not cascade. The product is formed as int and truncated: 128 under a displayed
// 128 gives 16384 / 255 = 64.
uint8_t Node::getDisplayedOpacity() const {
    if (!_parent || !_parent->_cascadeOpacity) return _opacity;
    return static_cast<uint8_t>(_opacity * _parent->getDisplayedOpacity() / 255);
}

Color3B Node::getDisplayedColor() const {
    if (!_parent || !_parent->_cascadeColor) return _color;
    Color3B p = _parent->getDisplayedColor();
    return Color3B(static_cast<uint8_t>(_color.r * p.r / 255),
                   static_cast<uint8_t>(_color.g * p.g / 255),
                   static_cast<uint8_t>(_color.b * p.b / 255));
}

// ---- hierarchy ----

void Node::addChild(Node* child) {
    LACE_ASSERT(child, "addChild: child must not be null");
    if (!child) return;
    // The short overloads pass on the child's own z-order and tag, so values set before adding are
    // kept.
    addChild(child, child->_localZOrder, child->_tag);
}

void Node::addChild(Node* child, int localZOrder) {
    LACE_ASSERT(child, "addChild: child must not be null");
    if (!child) return;
    addChild(child, localZOrder, child->_tag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    LACE_ASSERT(child, "addChild: child must not be null");
    if (!child) return;
    LACE_ASSERT(!child->_parent, "addChild: child already has a parent");
    LACE_ASSERT(child != this, "addChild: a node cannot be its own child");
    // A child must leave its old parent before it can join another. A refused child is left as it
    // was, since the tag is set only after this check.
    if (child->_parent || child == this) return;
    child->_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    LACE_ASSERT(child, "addChild: child must not be null");
    if (!child) return;
    LACE_ASSERT(!child->_parent, "addChild: child already has a parent");
    if (child->_parent || child == this) return;
    child->_name = name;
    insertChild(child, localZOrder);
}

// The shared end of the addChild overloads, which have already checked the child. The links and
// order are complete before any callback runs, so onEnter() code can use its parent and siblings.
void Node::insertChild(Node* child, int localZOrder) {
    child->retain();
    child->_parent = this;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = g_nextArrival++;
    _children.push_back(child);
    _reorderChildDirty = true;
    // Under a running parent the child enters at once, both callbacks back to back. Otherwise it
    // enters later, when this node's own onEnter() walks its children.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->_parent != this) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    // Hold the child while its exit code runs: it may drop the last other reference.
    child->retain();
    // The exit callbacks run while the child is still linked, so they can still reach the parent
    // and the scene.
    if (child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // onExit may have re-arranged the children; look the child up again.
    it = std::find(_children.begin(), _children.end(), child);
    // If a callback already removed the child, that inner call has dropped the parent's reference,
    // and dropping it again here would release one too many. The last release below matches the
    // retain at the top.
    if (it != _children.end()) {
        _children.erase(it);
        child->_parent = nullptr;
        child->release();
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

// Works on a held copy because removeChild() edits the list and its callbacks may remove siblings.
// A child that has already left is passed over by removeChild()'s parent check.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children = _children;
    for (Node* c : children)
        c->retain();
    for (Node* c : children) {
        removeChild(c, cleanup);
        c->release();
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

// Returns the live list, not a copy: adding, removing or re-ordering children while walking it can
// invalidate the walk.
const std::vector<Node*>& Node::getChildren() const {
    sortAllChildren();
    return _children;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : getChildren())
        if (c->_tag == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : getChildren())
        if (c->_name == name) return c;
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    // An unchanged z-order leaves the node where it is among its equals, unlike reorderChild(),
    // which brings it to the front of them.
    if (z == _localZOrder) return;
    if (_parent) {
        _parent->reorderChild(this, z);
    } else {
        // Without a parent there is nothing to sort; the value is used when addChild() is called
        // without a z-order.
        _localZOrder = z;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = g_nextArrival++;
    _reorderChildDirty = true;
}

// Const because drawing and lookups trigger it, which is why the list and its flag are mutable.
// Children with (z-order, arrival) of (0, 9), (-1, 12) and (0, 5) end up as (-1, 12), (0, 5), (0,
// 9).
void Node::sortAllChildren() const {
    if (!_reorderChildDirty) return;
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

// ---- lifecycle ----

namespace {
// Children may add or remove siblings from their callbacks; walk a held snapshot.
template <typename F>
void forEachChildHeld(const std::vector<Node*>& children, F f) {
    std::vector<Node*> snapshot = children;
    for (Node* c : snapshot)
        c->retain();
    for (Node* c : snapshot) {
        f(c);
        c->release();
    }
}
}  // namespace

// Overrides must call this, or the node stays not running, its actions and schedules stay held,
// and its children never enter.
void Node::onEnter() {
    // Set before the walk over the children: one added by a callback is not in the snapshot, and
    // insertChild() enters it only if this flag is already true.
    _running = true;
    resume();
    forEachChildHeld(_children, [this](Node* c) {
        // Checked as each child's turn comes: an earlier callback may have removed it, or removed
        // and re-added it, in which case it has already entered.
        if (c->_parent == this && !c->_running) c->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    forEachChildHeld(_children, [this](Node* c) {
        if (c->_parent == this) c->onEnterTransitionDidFinish();
    });
}

// Mirrors onEnter() in reverse: children leave first, and the node counts as running until they
// are done. Actions and schedules are only held here, so a node removed without cleanup picks them
// up again when it re-enters.
void Node::onExit() {
    forEachChildHeld(_children, [this](Node* c) {
        if (c->_parent == this && c->_running) c->onExit();
    });
    pause();
    _running = false;
}

void Node::onExitTransitionDidStart() {
    forEachChildHeld(_children, [this](Node* c) {
        if (c->_parent == this) c->onExitTransitionDidStart();
    });
}

// Drops actions and schedules for good instead of holding them, for the whole subtree and whether
// or not it is running.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChildHeld(_children, [](Node* c) { c->cleanup(); });
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->_parent)
        n = n->_parent;
    // The topmost ancestor need not be a scene; for a detached subtree the cast gives null.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    LACE_ASSERT(action, "runAction: action must not be null");
    if (!action) return nullptr;
    // The last argument starts the action paused on a node that is not running; resume() in
    // onEnter() lets it go. The schedule calls below pass the same flag.
    Stage::getInstance()->getActionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    Stage::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Stage::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Stage::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    Stage::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Stage::getInstance()->getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Stage::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// ---- schedules ----

void Node::update(float) {}

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    Stage::getInstance()->getScheduler()->scheduleUpdate(this, priority, !_running);
}

void Node::unscheduleUpdate() {
    Stage::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0, Scheduler::REPEAT_FOREVER, 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::REPEAT_FOREVER, 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat,
                    float delay, const std::string& key) {
    Stage::getInstance()->getScheduler()->schedule(std::move(callback), this, interval, repeat,
                                                   delay, !_running, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // Interval 0 with 0 repeats leaves just the first call, made after the delay.
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    Stage::getInstance()->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Stage::getInstance()->getScheduler()->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks() {
    Stage::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

// Holds this node alone; children are not touched. onExit() reaches the subtree because each
// child's own onExit() pauses it.
void Node::pause() {
    Stage* stage = Stage::getInstance();
    stage->getActionManager()->pauseTarget(this);
    stage->getScheduler()->pauseTarget(this);
}

void Node::resume() {
    Stage* stage = Stage::getInstance();
    stage->getActionManager()->resumeTarget(this);
    stage->getScheduler()->resumeTarget(this);
}

// ---- dump ----

std::string Node::getClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler returns memory from malloc, so it is freed with std::free. If demangling
    // fails, the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    // Strip namespaces but not template arguments' ones: cut at the last "::" outside <>.
    int depth = 0;
    size_t cut = std::string::npos;
    // For "lace::Foo<lace::Bar>" the cut lands at 6, giving "Foo<lace::Bar>", because the second
    // "::" lies at depth 1. The bound leaves room to read name[i + 1].
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>') --depth;
        if (depth == 0 && name[i] == ':' && name[i + 1] == ':') cut = i + 2;
    }
    return cut == std::string::npos ? name : name.substr(cut);
}

void Node::describe(NodeDescription& d) const {
    // The anchor point in scene coordinates, whether or not it positions the node.
    Vec2 world = convertToWorldSpace(getAnchorPointInPoints());
    d.set("class", Value(getClassName()));
    d.set("tag", Value(_tag));
    d.set("x", Value(world.x));
    d.set("y", Value(world.y));
    // Size, scale and opacity are the node's own values, without the ancestors' scale or cascaded
    // opacity, unlike the position above, which goes through every ancestor.
    d.set("width", Value(_contentSize.width));
    d.set("height", Value(_contentSize.height));
    d.set("scaleX", Value(_scaleX));
    d.set("scaleY", Value(_scaleY));
    d.set("z", Value(_localZOrder));
    d.set("visible", Value(_visible));
    d.set("opacity", Value(static_cast<int>(_opacity)));
}

}  // namespace lace
