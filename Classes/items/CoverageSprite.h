// A canvas that tells how much of its target picture is on it: the count of counted pixels
// (alpha above 10, not pure black) on the canvas over the count in the target picture.
#pragma once

#include <string>

#include "items/ScribbleNode.h"
#include "lace/lace.h"

class CoverageSprite : public ScribbleNode {
public:
    [[nodiscard]] static CoverageSprite* create(int width, int height);

    // Counts the picture's pixels, then makes it the current target (centred when new).
    [[nodiscard]] bool useTarget(const std::string& path);
    using ScribbleNode::useTarget;

    // A fraction: 0 for an empty canvas, about 1 with the whole target on it; 0 while the
    // target has no counted pixel.
    float coveredFraction();

    // Counts image's counted pixels; takes over the caller's reference and releases it.
    int calcute(lace::Image* image);

    int getTargetPixelCount() const { return _targetPixelCount; }

protected:
    CoverageSprite() = default;

private:
    int32_t _targetPixelCount = 0;
};
