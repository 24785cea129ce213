// A frame animation's description: the frames, the time each one shows, how
// many times the whole runs, and whether the sprite gets its own picture back
// at the end. Animate plays it on a sprite.
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "lace/base/Ref.h"

namespace lace {

class SpriteFrame;

class Animation : public Ref {
public:
    // Runs until it is stopped.
    static constexpr unsigned LOOPS_FOREVER = UINT_MAX;

    [[nodiscard]] static Animation* create();
    [[nodiscard]] static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                                           float delayPerUnit, unsigned loops = 1);
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame);
    // The whole picture as a frame (through the texture cache); false and a log line when it
    // cannot be loaded (the animation keeps its other frames).
    [[nodiscard]] bool addSpriteFrameWithFile(const std::string& filename);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return _frames; }

    void setDelayPerUnit(float delay) { _delayPerUnit = delay; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    // 0 counts as 1; a negative count (as older code writes "for ever") is LOOPS_FOREVER.
    void setLoops(long long loops);
    unsigned getLoops() const { return _loops; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }

    // One pass over the frames.
    float getDuration() const { return _delayPerUnit * float(_frames.size()); }

    Animation* clone() const;
    // The same frames backwards, everything else alike.
    [[nodiscard]] Animation* reversed() const;

private:
    Animation() = default;

    std::vector<RefPtr<SpriteFrame>> _frames;
    float _delayPerUnit = 0;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

}  // namespace lace
