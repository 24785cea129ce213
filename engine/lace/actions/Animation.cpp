/*
 * Builds and copies frame lists together with their timing settings. The static creators return
 * autoreleased objects, so a caller that wants to keep one must retain it. Both copying methods go
 * through clone, and reversed then replaces only the order.
 */
#include "lace/actions/Animation.h"

#include "lace/base/Log.h"
#include "lace/renderer/Texture2D.h"
#include "lace/renderer/TextureCache.h"
#include "lace/scene/SpriteFrame.h"

namespace lace {

Animation* Animation::create() {
    auto* a = new Animation();
    a->autorelease();
    return a;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops) {
    Animation* a = create();
    for (SpriteFrame* f : frames)
        a->addSpriteFrame(f);
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

Animation::~Animation() = default;

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // Null frames are dropped, so readers of the list need no null check, but the list may be
    // shorter than the input.
    if (frame) _frames.emplace_back(frame);
}

bool Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* t = TextureCache::getInstance()->addImage(filename);
    if (!t) {
        logWarning("Animation: frame \"%s\" cannot be loaded", filename.c_str());
        return false;
    }
    SpriteFrame* f = SpriteFrame::createWithTexture(t, Rect(Vec2::ZERO, t->getContentSize()));
    if (!f) return false;
    addSpriteFrame(f);
    return true;
}

void Animation::setLoops(long long loops) {
    // The wide parameter type lets both -1 and LOOPS_FOREVER arrive intact: each gives
    // LOOPS_FOREVER, while 3 stays 3.
    if (loops < 0 || loops >= (long long)LOOPS_FOREVER) {
        _loops = LOOPS_FOREVER;
    } else {
        _loops = loops == 0 ? 1 : static_cast<unsigned>(loops);
    }
}

Animation* Animation::clone() const {
    Animation* a = create();
    // Copies the list of references, so both animations share the same SpriteFrame objects.
    a->_frames = _frames;
    a->_delayPerUnit = _delayPerUnit;
    a->_loops = _loops;
    a->_restoreOriginalFrame = _restoreOriginalFrame;
    return a;
}

Animation* Animation::reversed() const {
    Animation* a = clone();
    a->_frames.assign(_frames.rbegin(), _frames.rend());
    return a;
}

}  // namespace lace
