/*
 * Gives painting a place in the scene: a node owns the canvas, a brush and a set of named target
 * sprites, and hands every paint call to its Scribble together with that canvas. A caller chooses
 * a brush picture and a target first, then paints. The touch node adds a finger as the source of
 * points, through a listener that lives from init until the node exits or is destroyed.
 */
#include "items/ScribbleNode.h"

#include "framework/Create.h"

ScribbleNode* ScribbleNode::create(const lace::Size& size) {
    return initAndAutorelease(new ScribbleNode(), &ScribbleNode::init, size);
}

ScribbleNode* ScribbleNode::create(int width, int height) {
    return create(lace::Size(static_cast<float>(width), static_cast<float>(height)));
}

ScribbleNode::ScribbleNode() {
    // Each node compiles a program of its own, so one node's shader values never reach another.
    _scribble = std::make_unique<Scribble>(lace::Sprite::create());
    _scribble->setBrushShader();
    _scribble->setBrushType(Scribble::BrushPaint);
    _scribble->setTargetSolid(true);
}

ScribbleNode::~ScribbleNode() {
    _scribble.reset();
    LACE_SAFE_RELEASE(_canvas);
    _targets.clear();
}

bool ScribbleNode::init(const lace::Size& size) {
    if (!Node::init()) return false;
    // Kept to centre targets that come without a point.
    _canvasSize = size;
    _canvas =
        lace::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (_canvas == nullptr) return false;
    // A reference besides the parent's, so _canvas stays valid until the destructor even if the
    // children are removed earlier.
    _canvas->retain();
    addChild(_canvas);
    return true;
}

// An empty path or a picture that fails to load leaves the earlier brush and its type in place.
bool ScribbleNode::useBrush(const std::string& path, Scribble::BrushType type) {
    lace::log("Warning: Dot use this function frequently");
    if (path.empty()) return false;
    lace::Texture2D* texture = lace::TextureCache::getInstance()->addImage(path);
    if (texture == nullptr) {
        LACE_ASSERT(false, "brush is null");
        return false;
    }
    _scribble->setBrush(texture);
    _scribble->setBrushType(type);
    return true;
}

// Switches between painting and erasing with the brush picture unchanged.
void ScribbleNode::useBrush(Scribble::BrushType type) {
    _scribble->setBrushType(type);
}

// The name is also the picture's path. For a name already known the call succeeds but ignores
// point, and the sprite stays where it was.
bool ScribbleNode::addTarget(const std::string& name, const lace::Vec2& point) {
    if (_targets.count(name) != 0) return true;
    lace::Sprite* sprite = lace::Sprite::create(name);
    if (sprite == nullptr) return false;
    sprite->setPosition(point);
    // The map's reference keeps the sprite alive; it is never added as a child, so the scene does
    // not draw it.
    _targets[name] = sprite;
    return true;
}

bool ScribbleNode::addTarget(const std::string& name) {
    return addTarget(name, lace::Vec2(_canvasSize.width / 2, _canvasSize.height / 2));
}

bool ScribbleNode::useTarget(const std::string& name, const lace::Vec2& point) {
    if (!addTarget(name, point)) return false;
    lace::Sprite* sprite = _targets[name].get();
    // Needed for a target added before, which addTarget leaves in place: one added at (50, 50) and
    // used here with (80, 20) moves to (80, 20).
    sprite->setPosition(point);
    _scribble->setTarget(sprite);
    return true;
}

// A new target is centred, at (100, 50) on a 200 x 100 canvas; a known one keeps its last place.
bool ScribbleNode::useTarget(const std::string& name) {
    if (!addTarget(name)) return false;
    _scribble->setTarget(_targets[name].get());
    return true;
}

// The sprite matters only the first time a name is used. Later calls with that name reuse the
// stored sprite, so they may pass null, and a different sprite is ignored.
bool ScribbleNode::useTarget(lace::Sprite* sprite, const std::string& name,
                             const lace::Vec2& point) {
    auto found = _targets.find(name);
    if (found == _targets.end()) {
        if (sprite == nullptr) return false;
        found = _targets.emplace(name, sprite).first;
    }
    found->second->setPosition(point);
    _scribble->setTarget(found->second.get());
    return true;
}

bool ScribbleNode::isHasTarget(const std::string& name) const {
    return _targets.count(name) != 0;
}

void ScribbleNode::resetCanvas() {
    if (_canvas == nullptr) return;
    // Clearing wipes only the pixels; a fade or tint left on the canvas's sprite would still
    // colour whatever is painted next.
    if (lace::Sprite* picture = _canvas->getSprite()) {
        picture->setOpacity(255);
        picture->setColor(lace::Color3B::WHITE);
    }
    _canvas->clear(0, 0, 0, 0);
}

void ScribbleNode::paint(const lace::Vec2& point) {
    _scribble->paint(_canvas, point);
}

void ScribbleNode::paint(const lace::Vec2& a, const lace::Vec2& b) {
    _scribble->paint(_canvas, a, b);
}

void ScribbleNode::paint(const std::vector<lace::Vec2>& points) {
    _scribble->paint(_canvas, points);
}

ScribbleTouchNode* ScribbleTouchNode::create(const lace::Size& size) {
    return initAndAutorelease(new ScribbleTouchNode(), &ScribbleTouchNode::init, size);
}

ScribbleTouchNode::~ScribbleTouchNode() {
    // A node that never entered a scene still has its listener; it must not outlive us.
    dropListener();
}

bool ScribbleTouchNode::init(const lace::Size& size) {
    if (!ScribbleNode::init(size)) return false;
    _touchListener = lace::EventListenerTouchOneByOne::create();
    // Held by the node as well as the dispatcher, so dropListener can still use the pointer after
    // the dispatcher has let go.
    _touchListener->retain();
    _touchListener->setSwallowTouches(true);
    // The callbacks capture this, so the listener must be removed before the node is gone. One
    // with a fixed priority is not tied to a node, and the dispatcher does not drop it by itself.
    _touchListener->onTouchBegan = [this](lace::Touch* t, lace::Event* e) {
        return touchBegan(t, e);
    };
    _touchListener->onTouchMoved = [this](lace::Touch* t, lace::Event* e) { touchMoved(t, e); };
    _touchListener->onTouchEnded = [this](lace::Touch* t, lace::Event* e) { touchEnded(t, e); };
    // After every scene-graph listener (buttons, tools), whatever the drawing order.
    lace::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        _touchListener, 1);
    return true;
}

// The listener is made in init alone, so the node takes touches for one stay in the scene.
void ScribbleTouchNode::onExit() {
    ScribbleNode::onExit();
    dropListener();
}

void ScribbleTouchNode::dropListener() {
    // Both onExit and the destructor come here; the null pointer makes the second call do nothing.
    if (_touchListener == nullptr) return;
    // During an engine reset there is no dispatcher, and the listeners are gone with it.
    if (auto* dispatcher = lace::Director::getInstance()->getEventDispatcher())
        dispatcher->removeEventListener(_touchListener);
    _touchListener->release();
    _touchListener = nullptr;
}

bool ScribbleTouchNode::touchBegan(lace::Touch* touch, lace::Event*) {
    // Refusing the touch leaves it to other listeners, and none of its moves reach this node.
    if (!_enabled) return false;
    paint(touch->getLocation());
    return true;
}

// The new location goes first because interpolate() steps from its first point toward its second
// and leaves the second out; the previous location was already painted by the event before.
void ScribbleTouchNode::touchMoved(lace::Touch* touch, lace::Event*) {
    // A drag begun while enabled goes on painting until the finger lifts.
    paint(touch->getLocation(), touch->getPreviousLocation());
}

void ScribbleTouchNode::touchEnded(lace::Touch*, lace::Event*) {}
