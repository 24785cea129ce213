/*
 * Turns elapsed time into a frame index and hands that frame to the sprite through show, which
 * skips the call when the index has not changed. Finite runs let ActionInterval do the timing and
 * get their normalized time in update; endless runs bypass it, and step keeps its own clock. The
 * sprite's own frame is saved at start and put back in stop.
 */
#include "lace/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "lace/actions/Animation.h"
#include "lace/base/Log.h"
#include "lace/scene/Sprite.h"
#include "lace/scene/SpriteFrame.h"

namespace lace {

Animate* Animate::create(Animation* animation) {
    auto* a = new Animate();
    if (a->initWithAnimation(animation)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

Animate::~Animate() = default;

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation || animation->getFrames().empty()) {
        logWarning("Animate: no animation or no frames");
        return false;
    }
    // The duration and the endless flag are worked out once here, so later changes to the
    // animation's delay do not alter the length of this action.
    _animation = animation;
    _endless = animation->getLoops() == Animation::LOOPS_FOREVER;
    float pass = animation->getDuration();
    return ActionInterval::initWithDuration(_endless ? pass : pass * float(animation->getLoops()));
}

Animate* Animate::clone() const {
    return Animate::create(_animation->clone());
}

Animate* Animate::reverse() const {
    return Animate::create(_animation->reversed());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _shown = -1;
    _endlessElapsed = 0;
    _original.reset();
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        if (_animation->getRestoreOriginalFrame()) _original = sprite->getSpriteFrame();
    } else {
        logWarning("Animate: the target is not a sprite");
    }
}

void Animate::stop() {
    // The frame goes back before the base stop runs, as the cast needs _target; the reset keeps a
    // repeated stop from restoring it again.
    if (_original) {
        if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->setSpriteFrame(_original.get());
        _original.reset();
    }
    ActionInterval::stop();
}

bool Animate::isDone() const {
    return _endless ? false : ActionInterval::isDone();
}

void Animate::step(float dt) {
    if (!_endless) {
        ActionInterval::step(dt);
        return;
    }
    // For ever: count time ourselves, the frame is the elapsed time modulo one pass.
    if (_firstTick) {
        _firstTick = false;
    } else {
        _endlessElapsed += dt;
    }
    const size_t n = _animation->getFrames().size();
    const double delay = _animation->getDelayPerUnit();
    // With a delay of 0.1, four frames and 0.75 elapsed, i is 7 and frame 3 shows. A delay of zero
    // or less stays on frame 0 and avoids the division.
    long long i =
        delay > 0 ? static_cast<long long>(std::floor(_endlessElapsed / delay + 1e-6)) : 0;
    show(static_cast<int>(i % static_cast<long long>(n)));
}

void Animate::update(float t) {
    const int n = static_cast<int>(_animation->getFrames().size());
    const unsigned loops = std::max(1u, _endless ? 1u : _animation->getLoops());
    // The position within the current pass; the very end shows the last frame.
    double passes = double(t) * loops;
    // With two loops of four frames, t = 0.625 gives 1.25 passes, so within is 0.25 and frame 1
    // shows. At t = 1 the fraction would wrap to 0, hence the override below.
    double within = passes - std::floor(passes);
    if (t >= 1) within = 1;
    // A hair of slack, so that a frame due exactly at this step's time is not a frame late.
    int index = std::min(n - 1, static_cast<int>(std::floor(within * n + 1e-4)));
    show(index);
}

void Animate::show(int index) {
    if (index == _shown) return;
    auto* sprite = dynamic_cast<Sprite*>(_target);
    if (!sprite) return;
    _shown = index;
    sprite->setSpriteFrame(_animation->getFrames()[size_t(index)].get());
}

}  // namespace lace
