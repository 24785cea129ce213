// The scene graph's element.
//
// How it works: a node retains its children and keeps them sorted by local
// z-order, then by order of arrival (a counter stamped when a child is added or
// re-ordered), so equals draw in the order they came. Children with a negative
// z-order draw before their parent, the rest after it. A subtree that joins the
// running scene gets onEnter (parent first, then children) and
// onEnterTransitionDidFinish; one that leaves gets onExit (children first).
// Removing with cleanup also stops the subtree's actions and schedules.
//
// The local transform is: translate to the position (plus the anchor point in
// points when the anchor is ignored for positioning), rotate clockwise by the
// rotation in degrees, scale, then move the anchor point to the origin.
//
// visit() is the seam to the renderer: it composes the transform, visits the
// children behind, calls draw() for this node, then the children in front.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "lace/base/Color.h"
#include "lace/base/Geometry.h"
#include "lace/base/Ref.h"
#include "lace/scene/NodeDescription.h"

namespace lace {

class Action;
class Renderer;
class Scene;
class Touch;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    [[nodiscard]] static Node* create();
    ~Node() override;
    [[nodiscard]] virtual bool init();

    // --- drawing ---------------------------------------------------------
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);

    // --- geometry --------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }

    // Normalised: (0, 0) bottom left, (1, 1) top right of the content.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale; meaningful as "the" scale only when both are equal.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    // When set, the position places the node's bottom-left corner whatever its anchor.
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    // The older spelling of the same switch.
    void ignoreAnchorPointForPosition(bool ignore) { setIgnoreAnchorPointForPosition(ignore); }

    Mat4 getNodeToParentTransform() const;
    Mat4 getParentToNodeTransform() const;
    Mat4 getNodeToWorldTransform() const;
    Mat4 getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's space (axis-aligned around a rotated node).
    Rect getBoundingBox() const;

    // --- looks -----------------------------------------------------------
    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }

    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _opacity; }
    // Own opacity times the parent's displayed opacity when the parent cascades.
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _color; }
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool on) { _cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeColorEnabled(bool on) { _cascadeColor = on; }
    bool isCascadeColorEnabled() const { return _cascadeColor; }

    // --- identity --------------------------------------------------------
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

    // --- hierarchy -------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);

    Node* getParent() const { return _parent; }
    // Children in drawing order (sorted first if an addition or re-order left them unsorted).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return _children.size(); }
    // The first child in drawing order with that tag or name, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;

    // Changing the z-order makes the node the newest arrival among its new equals.
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    void setZOrder(int z) { setLocalZOrder(z); }
    int getZOrder() const { return _localZOrder; }
    // Always re-stamps the arrival, even with an unchanged z-order: the child goes in
    // front of its equals (a dragged sticker raised again lies on top).
    virtual void reorderChild(Node* child, int localZOrder);
    virtual void sortAllChildren() const;
    uint64_t getOrderOfArrival() const { return _orderOfArrival; }

    // --- lifecycle -------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    // Stops this subtree's actions and schedules.
    virtual void cleanup();
    bool isRunning() const { return _running; }
    // The scene this node hangs under, or null.
    Scene* getScene() const;

    // --- actions (run by the stage's action manager) ------------------------
    // Runs the action on this node; it waits while the node is not running.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- schedules (on the stage's scheduler; they wait while the node is not running) ---
    virtual void update(float dt);
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // Every interval seconds (0: every frame), repeat times after the first (for ever by
    // default), the first after delay. A key names the schedule for unschedule.
    void schedule(std::function<void(float)> callback, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    // Once, after delay (0: in the next frame).
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // The same with a member function of the node's own class as callback and key.
    template <typename T>
    void schedule(void (T::*selector)(float), float interval = 0) {
        schedule(bind(selector), interval, selectorKey(selector));
    }
    template <typename T>
    void schedule(void (T::*selector)(float), float interval, unsigned repeat, float delay) {
        schedule(bind(selector), interval, repeat, delay, selectorKey(selector));
    }
    template <typename T>
    void scheduleOnce(void (T::*selector)(float), float delay) {
        scheduleOnce(bind(selector), delay, selectorKey(selector));
    }
    template <typename T>
    void unschedule(void (T::*selector)(float)) {
        unschedule(selectorKey(selector));
    }
    template <typename T>
    bool isScheduled(void (T::*selector)(float)) const {
        return isScheduled(selectorKey(selector));
    }

    // Holds this node's actions and schedules (as on leaving the running scene) or lets them go.
    virtual void pause();
    virtual void resume();

    // --- dump ------------------------------------------------------------
    // Fills class/tag/x/y/width/height/scaleX/scaleY/z/visible/opacity; subclasses add theirs.
    virtual void describe(NodeDescription& d) const;
    // The most-derived class name without namespace, from RTTI.
    std::string getClassName() const;

protected:
    Node();

    template <typename T>
    std::function<void(float)> bind(void (T::*selector)(float)) {
        T* self = static_cast<T*>(this);
        return [self, selector](float dt) { (self->*selector)(dt); };
    }
    template <typename T>
    static std::string selectorKey(void (T::*selector)(float)) {
        unsigned char bytes[sizeof(selector)];
        std::memcpy(bytes, &selector, sizeof(selector));
        static const char* hex = "0123456789abcdef";
        std::string key = "selector:";
        for (unsigned char b : bytes) {
            key += hex[b >> 4];
            key += hex[b & 15];
        }
        return key;
    }

    void insertChild(Node* child, int localZOrder);

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotation = 0;
    bool _ignoreAnchorPointForPosition = false;
    bool _visible = true;
    uint8_t _opacity = 255;
    Color3B _color = Color3B::WHITE;
    bool _cascadeOpacity = false;
    bool _cascadeColor = false;
    int _tag = INVALID_TAG;
    std::string _name;
    void* _userData = nullptr;

    Node* _parent = nullptr;
    mutable std::vector<Node*> _children;
    mutable bool _reorderChildDirty = false;
    int _localZOrder = 0;
    uint64_t _orderOfArrival = 0;
    bool _running = false;
};

}  // namespace lace
