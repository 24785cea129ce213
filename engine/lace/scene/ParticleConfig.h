// A particle system's description as the particle-designer property lists
// write it: one flat dict of numbers and two strings.
//
// fromValueMap reads every key it knows, checks the values that could hurt
// (negative or huge counts, non-finite numbers) and says what is wrong in
// `error` instead of guessing. Colours are 0..1 floats; angles in degrees;
// sizes, speeds and radii in design units; times in seconds.
#pragma once

#include <string>

#include "lace/base/Color.h"
#include "lace/base/Geometry.h"
#include "lace/base/Value.h"

namespace lace {

struct ParticleConfig {
    enum class EmitterMode { GRAVITY = 0, RADIUS = 1 };

    // A particle system never holds more than this, whatever the file asks for.
    static constexpr int kMaxParticlesLimit = 10000;
    // finishParticleSize of -1: each particle keeps its start size.
    static constexpr float kStartSizeEqualToEndSize = -1.0f;
    static constexpr float kDurationInfinity = -1.0f;

    EmitterMode emitterMode = EmitterMode::GRAVITY;
    int maxParticles = 0;
    // Particles per second: "emissionRate" when the file has it, else maxParticles /
    // particleLifespan.
    float emissionRate = 0;
    float duration = kDurationInfinity;

    float life = 0, lifeVar = 0;
    float angle = 0, angleVar = 0;
    float startSize = 0, startSizeVar = 0;
    float endSize = kStartSizeEqualToEndSize, endSizeVar = 0;
    Color4F startColor{0, 0, 0, 0}, startColorVar{0, 0, 0, 0};
    Color4F endColor{0, 0, 0, 0}, endColorVar{0, 0, 0, 0};
    float startSpin = 0, startSpinVar = 0;  // rotationStart
    float endSpin = 0, endSpinVar = 0;      // rotationEnd

    Vec2 sourcePosition;  // where the file put the emitter; becomes the node's position
    Vec2 posVar;

    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    bool rotationIsDir = false;

    // Radius mode: a particle starts at maxRadius and ends at minRadius while turning.
    float startRadius = 0, startRadiusVar = 0;  // maxRadius
    float endRadius = 0, endRadiusVar = 0;      // minRadius
    float rotatePerSecond = 0, rotatePerSecondVar = 0;

    BlendFunc blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    std::string textureFileName;
    std::string textureImageData;  // base64 of a PNG, gzip'd or not; "" when absent

    // False (and the reason in *error) when the dict is no usable particle description.
    [[nodiscard]] static bool fromValueMap(const ValueMap& map, ParticleConfig* out,
                                           std::string* error);
};

}  // namespace lace
