/*
 * Counts still seconds on one step, then plays a looping hand animation built from actions. attach
 * puts the node on the step host, update does the counting and asks the step's function for a
 * gesture, and show turns that gesture into action sequences for the hand, the ring and the ghost.
 * The hand's sequence ends by calling showAgain, which asks the function again, so the loop runs
 * on the hand's actions and not on update. While _shown is set update does not ask; touched and
 * hide clear it and stop the loop.
 */
#include "life/Hint.h"

#include "GameControl.h"
#include "framework/Step.h"
#include "framework/StepHost.h"

namespace {

// Where the hand comes from for a tap: below and right of the place, where it then presses.
const lace::Vec2 kTapApproach{36, -48};
constexpr float kTapMove = 0.25f;
constexpr float kPressedScale = 0.85f;
constexpr float kRingGrow = 0.4f;

lace::FiniteTimeAction* press() {
    return lace::ScaleTo::create(Hint::kPress, kPressedScale);
}
lace::FiniteTimeAction* lift() {
    return lace::ScaleTo::create(Hint::kPress, 1);
}

}  // namespace

// Takes the place of a hint already on the host, so the tag finds one at most. Without a host or a
// step it returns before touching the old one.
Hint* Hint::attach(Step* step, Next next) {
    StepHost* host = GameControl::getInstance().getStepHost();
    if (!host || !step) return nullptr;
    if (Node* old = host->getChildByTag(kTag)) old->removeFromParent();
    auto* hint = new Hint();
    hint->autorelease();
    hint->_step = step;
    hint->_next = std::move(next);
    hint->_ring = lace::Sprite::create("life/touch_ring.png");
    hint->_hand = lace::Sprite::create("life/hand.png");
    if (hint->_ring) {
        hint->_ring->setVisible(false);
        hint->addChild(hint->_ring, 0);
    }
    hint->_ghost = lace::Sprite::create();
    if (hint->_ghost) {
        hint->_ghost->setVisible(false);
        hint->addChild(hint->_ghost, 1);
    }
    if (hint->_hand) {
        // Anchored at the fingertip, the picture's position is the point touched, and the press
        // shrinks the hand about that point instead of pulling the finger off it.
        hint->_hand->setAnchorPoint(kFingertip);
        hint->_hand->setVisible(false);
        hint->addChild(hint->_hand, 2);
    }
    host->addChild(hint, kHostZ, kTag);
    return hint;
}

Hint* Hint::current() {
    StepHost* host = GameControl::getInstance().getStepHost();
    return host ? dynamic_cast<Hint*>(host->getChildByTag(kTag)) : nullptr;
}

Hint::~Hint() {
    dropListener();
}

void Hint::onEnter() {
    lace::Node::onEnter();
    if (!_listener) {
        _listener = lace::EventListenerTouchOneByOne::create();
        // Every touch is heard (and its moves), none is taken from anyone.
        _listener->setSwallowTouches(false);
        // Returning true claims the touch, without which its moves and end would not be reported
        // here. Only the beginning adds to the count, so a long drag is one touch.
        _listener->onTouchBegan = [this](lace::Touch*, lace::Event*) {
            ++_touches;
            touched();
            return true;
        };
        _listener->onTouchMoved = [this](lace::Touch*, lace::Event*) { touched(); };
        _listener->onTouchEnded = [this](lace::Touch*, lace::Event*) { touched(); };
        _listener->onTouchCancelled = [this](lace::Touch*, lace::Event*) { touched(); };
        lace::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
            _listener.get(), -1000);
    }
    scheduleUpdate();
}

void Hint::onExit() {
    dropListener();
    lace::Node::onExit();
}

// The listener has a fixed priority, so it is not tied to the node, and its functions hold a bare
// this: it must go before the node does. A second call, from the destructor after onExit, finds
// nothing to do.
void Hint::dropListener() {
    if (!_listener) return;
    if (auto* dispatcher = lace::Director::getInstance()->getEventDispatcher())
        dispatcher->removeEventListener(_listener.get());
    _listener.reset();
}

void Hint::touched() {
    _idle = 0;
    hide();
}

void Hint::update(float dt) {
    StepHost* host = GameControl::getInstance().getStepHost();
    if (!host || host->getCurrentStep() != _step) {
        // Its step has gone: so does the hint.
        unscheduleUpdate();
        // Removal may drop the last reference while this method still runs; self keeps the node
        // until it returns.
        lace::RefPtr<Hint> self(this);
        removeFromParent();
        return;
    }
    // While something moves in or out nothing can be done: no hand, and no waiting.
    if (!lace::Director::getInstance()->getEventDispatcher()->isEnabled()) {
        _idle = 0;
        hide();
        return;
    }
    _idle += dt;
    // The small margin forgives rounding in the summed times: 3.9999999 passes as 4. When the
    // function gives no gesture the count stays, so it is asked again on the next update.
    if (isShowing() || _idle + 1e-6 < kIdle || !_next) return;
    if (std::optional<Gesture> gesture = _next(_touches)) show(*gesture);
}

void Hint::show(const Gesture& gesture) {
    _shown = gesture;
    if (!_hand) return;
    const lace::Vec2 from = convertToNodeSpace(gesture.from);
    const lace::Vec2 to = convertToNodeSpace(gesture.to);
    // A touch may have stopped the last showing halfway through a press or a fade, so scale and
    // opacity are set afresh.
    _hand->stopAllActions();
    _hand->setScale(1);
    _hand->setOpacity(0);
    _hand->setVisible(true);
    auto ringAt = [this](const lace::Vec2& at) {
        return lace::CallFunc::create([this, at] {
            if (!_ring) return;
            _ring->stopAllActions();
            _ring->setPosition(at);
            _ring->setScale(0.4f);
            _ring->setOpacity(255);
            _ring->setVisible(true);
            _ring->runAction(lace::Sequence::create(
                lace::Spawn::create(lace::ScaleTo::create(kRingGrow, 1.2f),
                                    lace::FadeOut::create(kRingGrow)),
                lace::Hide::create()));
        });
    };
    auto again = lace::CallFunc::create([this] { showAgain(); });
    if (gesture.drag && gesture.tool && _ghost) {
        // The tool's look, moving with the finger.
        _ghost->stopAllActions();
        _ghost->setSpriteFrame(gesture.tool->getSpriteFrame());
        _ghost->setAnchorPoint(gesture.tool->getAnchorPoint());
        _ghost->setPosition(from + gesture.held);
        _ghost->setOpacity(0);
        _ghost->setVisible(true);
        // Kept in time with the hand's drag: 0.12 waits out the press, the move has the same
        // length and easing, and 0.12 + 0.25 covers the lift and the pause. Change one sequence
        // and the other must follow.
        _ghost->runAction(lace::Sequence::create(
            lace::FadeTo::create(kFadeIn, kGhostOpacity), lace::DelayTime::create(kPress),
            lace::EaseExponentialInOut::create(lace::MoveTo::create(kDrag, to + gesture.held)),
            lace::DelayTime::create(kPress + 0.25f), lace::FadeOut::create(kFadeOut),
            lace::Hide::create()));
    }
    if (gesture.drag) {
        _hand->setPosition(from);
        _hand->runAction(lace::Sequence::createWithVector(
            {lace::FadeIn::create(kFadeIn), press(), ringAt(from),
             lace::EaseExponentialInOut::create(lace::MoveTo::create(kDrag, to)), lift(),
             lace::DelayTime::create(0.25f), lace::FadeOut::create(kFadeOut),
             lace::DelayTime::create(kRest), again}));
    } else {
        _hand->setPosition(from + kTapApproach);
        _hand->runAction(lace::Sequence::createWithVector(
            {lace::FadeIn::create(kFadeIn), lace::MoveTo::create(kTapMove, from), press(),
             ringAt(from), lift(), lace::DelayTime::create(0.2f), press(), ringAt(from), lift(),
             lace::DelayTime::create(0.25f), lace::FadeOut::create(kFadeOut),
             lace::DelayTime::create(kRest), again}));
    }
}

// With no gesture left _shown is cleared but _idle is already past kIdle, so update shows the next
// one as soon as it is given, with no new wait.
void Hint::showAgain() {
    std::optional<Gesture> gesture = _next ? _next(_touches) : std::nullopt;
    if (!gesture) {
        hide();
        return;
    }
    show(*gesture);
}

void Hint::hide() {
    _shown.reset();
    for (lace::Sprite* s : {_hand, _ring, _ghost}) {
        if (!s) continue;
        s->stopAllActions();
        s->setVisible(false);
    }
}
