// A clipping viewport onto a larger container that the finger drags.
//
// How it works: the view is the rectangle (0, 0, view size) in the scroll
// view's own space; the container is its child and the content offset is the
// container's position. Drawing clips to the view by scissor.
//
// Touch: a one-by-one listener with scene-graph priority takes every touch that
// goes down inside the view, and never swallows it, so the item buttons inside
// (which hear it first, being in front) and fixed-priority listeners after it
// still get it. Dragging starts only once the finger is more than
// kDragThreshold design units from where it went down; from then on the
// content follows the finger (in the allowed directions). A second finger is
// ignored.
//
// After the release the content goes on with the finger's last speed (the
// last move's step, in units per frame, or 0 if the finger stood still for a
// frame), falling by kDecelerationFactor each frame until it is under
// kMinSpeed units per frame, or until it passes an edge. Content past an edge
// then bounces back to the nearest edge in kBounceDuration seconds. The
// offsets the content may rest at run from (view - content) to 0 on each
// axis; where the content is smaller than the view, it rests where the code
// last put it.
//
// The delegate hears of every change of the offset, whoever made it (a finger,
// the deceleration, a bounce, setContentOffset, or an action on the container,
// which is noticed once a frame).
#pragma once

#include "lace/base/Geometry.h"
#include "lace/scene/Layer.h"

namespace lace {

class EventListenerTouchOneByOne;
class ScrollViewDelegate;
class Touch;

class ScrollView : public Layer {
public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };

    static constexpr float kDragThreshold = 7.0f;
    static constexpr float kDecelerationFactor = 0.95f;
    static constexpr float kMinSpeed = 1.0f;
    static constexpr float kBounceDuration = 0.2f;

    // A view of 200 x 200 with an empty container of its own.
    [[nodiscard]] static ScrollView* create();
    // container null: an empty one of its own.
    [[nodiscard]] static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;

    [[nodiscard]] bool init() override;
    [[nodiscard]] bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    // --- geometry --------------------------------------------------------
    // Any size, 0 x 0 included (then nothing shows and no touch goes in).
    void setViewSize(const Size& size);
    Size getViewSize() const { return _viewSize; }
    // The container's size (the node's own content size is the view size).
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;

    Node* getContainer() const { return _container; }
    // Replaces the container (the old one and everything in it goes); offset 0.
    void setContainer(Node* container);

    void setDirection(Direction d) { _direction = d; }
    Direction getDirection() const { return _direction; }

    // --- offset ----------------------------------------------------------
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    // Ends any deceleration and animated scroll where the content is now.
    void stopDeceleration();
    void stopAnimatedContentOffset();

    // --- touch -----------------------------------------------------------
    // Off: no touch is taken; a drag in progress ends where it is.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    // Off: touches are still taken (and not swallowed) but never scroll.
    void setScrollEnabled(bool enabled) { _scrollEnabled = enabled; }
    bool isScrollEnabled() const { return _scrollEnabled; }
    // A touch is down in the view.
    bool isDragging() const { return _touchId != kNoTouch; }
    // That touch has passed the threshold and moves the content.
    bool isTouchMoved() const { return _touchMoved; }
    bool isDecelerating() const { return _decelerating; }
    bool isAnimating() const { return _animating; }
    // Ends the drag in progress without a fling (the content bounces if it must).
    void cancelDrag();

    void setClippingToBounds(bool clip) { _clipToBounds = clip; }
    bool isClippingToBounds() const { return _clipToBounds; }

    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return _delegate; }

    // Whether a point in world coordinates lies in the visible view.
    bool isTouchInside(const Vec2& worldPoint) const;

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);

protected:
    ScrollView();
    static constexpr int kNoTouch = -1000000;

    // Moves the container and tells the delegate; motions in progress are untouched.
    void moveTo(const Vec2& offset);
    void notifyIfMoved();
    // Where the content may rest, nearest to offset, along the scrollable axes.
    Vec2 restingOffset(const Vec2& offset) const;
    void bounceIfNeeded();
    void startTween(const Vec2& to, float duration);
    void ensureUpdate();
    void registerListener();
    Vec2 restrict(const Vec2& delta) const;

    Node* _container = nullptr;  // a child
    Size _viewSize;
    Direction _direction = Direction::BOTH;
    ScrollViewDelegate* _delegate = nullptr;          // not owned
    EventListenerTouchOneByOne* _listener = nullptr;  // retained
    bool _touchEnabled = true;
    bool _scrollEnabled = true;
    bool _clipToBounds = true;

    int _touchId = kNoTouch;
    Vec2 _touchStartWorld;
    Vec2 _lastTouchPoint;  // in this node's space
    bool _touchMoved = false;
    bool _movedThisFrame = false;
    Vec2 _velocity;  // units per frame

    bool _decelerating = false;
    bool _animating = false;
    Vec2 _tweenFrom, _tweenTo;
    float _tweenTime = 0, _tweenDuration = 0;

    Vec2 _home;  // where code last put the content, per axis, for content smaller than the view
    bool _homeSet[2] = {false, false};
    Vec2 _lastNotified;
};

}  // namespace lace
