// A draggable tool: a Button that follows the finger, can be held inside a limit rectangle or
// sent back to a saved place, and rises above its siblings while touched. Its target anchor
// point (the tool's tip) is what the limit tests and the painting screens use. One finger holds
// it at a time: a second finger going down on it is refused. A finger holds it by the anchor,
// so that the tip stands off the finger and stays in sight; a mouse or a pen hides nothing and
// holds it by the tip, which then goes where the pointer goes.
#pragma once

#include <string>

#include "lace/lace.h"
#include "widgets/Button.h"

enum MoveSpriteType {
    MoveBackOutside = 0,  // released with the tip outside the rectangle: glides back, cancels
    MoveFree = 1,
    MoveInRect = 2,  // a move that would take the tip outside is undone and not reported
};

class MoveSprite : public Button {
public:
    static constexpr int moveBackActionTag = 98765;
    static constexpr int kRaisedZOrder = 500;

    // Through the texture cache; tip at the centre.
    [[nodiscard]] static MoveSprite* create(const std::string& file);

    void setMoveType(MoveSpriteType type) { _moveType = type; }
    MoveSpriteType getMoveType() const { return _moveType; }
    // In the parent's space.
    void setRect(const lace::Rect& rect) { _limitRect = rect; }
    const lace::Rect& getRect() const { return _limitRect; }
    // Fractions of the content size.
    void setTargetAnPoint(const lace::Vec2& point) { _targetAnPoint = point; }
    const lace::Vec2& getTargetAnPoint() const { return _targetAnPoint; }

    void savePosition() { _savedPosition = getPosition(); }
    // The place moveBack returns to, for a sprite on its way there.
    void savePosition(const lace::Vec2& place) { _savedPosition = place; }
    const lace::Vec2& getSavedPosition() const { return _savedPosition; }
    // Where the tip is (scale and rotation not counted), or would be with the sprite at p.
    lace::Vec2 getTargetPoint() const { return getTargetPoint(getPosition()); }
    lace::Vec2 getTargetPoint(const lace::Vec2& p) const;
    // Where the tip is for a touch of the one holding it (held last) at p: p itself for a mouse
    // or a pen, else getTargetPoint(p). Strokes go from tip to tip by this.
    lace::Vec2 tipFor(const lace::Vec2& p) const { return _byTip ? p : getTargetPoint(p); }
    bool isInLimitRect() const { return _limitRect.containsPoint(getTargetPoint()); }
    // Glides to the saved position in 0.2 s, refusing touches meanwhile.
    void moveBack();
    bool isTouchable() const { return _touchable; }
    // A touch holds it, from its down to its lift or cancel.
    bool isHeld() const { return _heldBy.get() != nullptr; }
    // The finger holding it moves it no more, and its lift or cancel is not reported: the sprite
    // stays where it is, for its owner to take away.
    void letGo();

    bool onTouchBegan(lace::Touch* touch, lace::Event* event) override;
    void onTouchMoved(lace::Touch* touch, lace::Event* event) override;
    void onTouchEnded(lace::Touch* touch, lace::Event* event) override;
    void onTouchCancel(lace::Touch* touch, lace::Event* event) override;
    void onExit() override;

protected:
    MoveSprite();
    [[nodiscard]] bool initMoveSprite(const std::string& file);
    // Raises the sprite above its siblings, keeping the z-order it had before the first touch.
    void raise();
    // From the tip to the anchor: (anchor point - target anchor point) x content size.
    lace::Vec2 reach() const;

    lace::Vec2 _savedPosition;
    lace::Vec2 _lastPoint;
    lace::Rect _limitRect;
    MoveSpriteType _moveType = MoveFree;
    lace::Vec2 _targetAnPoint{0.5f, 0.5f};
    int _savedZOrder = 0;
    bool _firstTouch = true;
    bool _touchable = true;
    lace::RefPtr<lace::Touch> _heldBy;
    // Held by a pointer, at the tip.
    bool _byTip = false;
};
