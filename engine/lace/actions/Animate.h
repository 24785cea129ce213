// Plays an Animation on a sprite: frame i of a pass shows from i * delay to
// (i + 1) * delay; the whole runs the animation's loop count (for ever with
// LOOPS_FOREVER, until stopped). The sprite keeps its position and z-order;
// only its frame changes. When the animation asks for it, stopping (or
// finishing) puts the sprite's own frame back.
#pragma once

#include "lace/actions/ActionInterval.h"
#include "lace/base/Ref.h"

namespace lace {

class Animation;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    // Null (and a log line) without an animation or frames.
    [[nodiscard]] static Animate* create(Animation* animation);
    ~Animate() override;

    Animation* getAnimation() const { return _animation.get(); }
    // The frame index shown now (-1 before the first).
    int getCurrentFrameIndex() const { return _shown; }

    Animate* clone() const override;
    // The frames backwards.
    [[nodiscard]] Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;

private:
    Animate() = default;
    [[nodiscard]] bool initWithAnimation(Animation* animation);
    void show(int index);

    RefPtr<Animation> _animation;
    RefPtr<SpriteFrame> _original;
    int _shown = -1;
    bool _endless = false;
    double _endlessElapsed = 0;
};

}  // namespace lace
