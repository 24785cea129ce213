// Something that plays input by itself (the game's autoplay, the monkey). The host
// calls it before each frame's input phase; it queues what that frame should receive.
#pragma once

#include <cstdint>

#include "lace/base/Geometry.h"

namespace lace {

// Where a driver's input goes; delivered in the input phase of the frame about to run.
class HostInput {
public:
    virtual ~HostInput() = default;
    virtual void touchDown(int id, const Vec2& scenePoint) = 0;
    virtual void touchMove(int id, const Vec2& scenePoint) = 0;
    virtual void touchUp(int id, const Vec2& scenePoint) = 0;
    // The host took the touch away (a system gesture, a call coming in).
    virtual void touchCancel(int id, const Vec2& scenePoint) = 0;
    virtual void keyBack() = 0;
    // Screen pixels, origin top left, converted as script points are.
    virtual Vec2 screenToScene(const Vec2& pixels) const = 0;
};

class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // False once the driver has finished; the host then exits with exitStatus().
    [[nodiscard]] virtual bool beforeFrame(uint64_t frame, HostInput& input) = 0;
    // 0 when all went well, 3 for a monkey finding (the driver prints the seed and index).
    virtual int exitStatus() const { return 0; }
};

}  // namespace lace
