/*
 * Simulates particles in one densely packed array. setConfig stores the description and sizes the
 * array, then update emits, checks the duration and moves or removes what is alive. initParticle
 * draws a particle's start and end values and turns them into rates per second, so a step is
 * mostly additions. After stop, emission resumes through reset or setConfig.
 */
#include "lace/scene/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "lace/base/Clock.h"

namespace lace {

namespace {

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

Color4F randomColor(const Color4F& base, const Color4F& var) {
    // Four draws in r, g, b, a order whatever the variances, so the sequence never shifts.
    float r = clamp01(base.r + var.r * Random::minus1To1());
    float g = clamp01(base.g + var.g * Random::minus1To1());
    float b = clamp01(base.b + var.b * Random::minus1To1());
    float a = clamp01(base.a + var.a * Random::minus1To1());
    return Color4F(r, g, b, a);
}

}  // namespace

void ParticleEmitter::setConfig(const ParticleConfig& config) {
    _config = config;
    _particles.clear();
    // A negative count must become 0 before the cast, or size_t would turn it into a huge
    // reservation.
    _particles.reserve(size_t(std::max(0, config.maxParticles)));
    reset();
}

void ParticleEmitter::stop() {
    _active = false;
    _elapsed = _config.duration;
    _emitCounter = 0;
}

void ParticleEmitter::reset() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particles.clear();
}

// Ignores _active, so a stopped emitter can still be given particles; false means the capacity is
// reached.
bool ParticleEmitter::addParticle(const Vec2& origin) {
    if (isFull()) return false;
    _particles.emplace_back();
    initParticle(_particles.back(), origin);
    return true;
}

// Both modes call minus1To1 nineteen times, so the mode does not change how far a seeded sequence
// advances.
void ParticleEmitter::initParticle(Particle& p, const Vec2& origin) {
    const ParticleConfig& c = _config;
    // x's number first, then y's: drawn as two arguments of one call, their order would be
    // the compiler's (g++ and clang differ), and one seed would not give one run everywhere.
    float posX = Random::minus1To1();
    float posY = Random::minus1To1();
    p.pos = Vec2(c.posVar.x * posX, c.posVar.y * posY);
    p.startPos = origin;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * Random::minus1To1());
    // A particle with no life dies in its first step; this only keeps the deltas finite.
    float life = std::max(p.timeToLive, 1e-6f);

    Color4F start = randomColor(c.startColor, c.startColorVar);
    Color4F end = randomColor(c.endColor, c.endColorVar);
    p.color = start;
    // Rates per second over the life: red going from 1 to 0 in 2 seconds gives -0.5.
    p.deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life,
                           (end.b - start.b) / life, (end.a - start.a) / life);

    float startSize = std::max(0.0f, c.startSize + c.startSizeVar * Random::minus1To1());
    // Drawn even when the end size equals the start size, so that setting does not shift later
    // draws.
    float endDraw = Random::minus1To1();
    p.size = startSize;
    if (c.endSize == ParticleConfig::kStartSizeEqualToEndSize) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, c.endSize + c.endSizeVar * endDraw);
        p.deltaSize = (endSize - startSize) / life;
    }

    float startSpin = c.startSpin + c.startSpinVar * Random::minus1To1();
    float endSpin = c.endSpin + c.endSpinVar * Random::minus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    float a = degreesToRadians(c.angle + c.angleVar * Random::minus1To1());
    if (c.emitterMode == ParticleConfig::EmitterMode::GRAVITY) {
        float speed = c.speed + c.speedVar * Random::minus1To1();
        p.dir = Vec2(std::cos(a), std::sin(a)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * Random::minus1To1();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * Random::minus1To1();
        // Negated because atan2 is counterclockwise and rotation clockwise: a velocity straight up
        // gives -90. This replaces the start spin, and update does not follow later turns of the
        // velocity.
        if (c.rotationIsDir) p.rotation = -radiansToDegrees(std::atan2(p.dir.y, p.dir.x));
    } else {
        float startRadius = c.startRadius + c.startRadiusVar * Random::minus1To1();
        float endRadius = c.endRadius + c.endRadiusVar * Random::minus1To1();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = a;
        p.degreesPerSecond =
            degreesToRadians(c.rotatePerSecond + c.rotatePerSecondVar * Random::minus1To1());
        p.center = p.pos;
        p.pos = p.center + Vec2(std::cos(a), std::sin(a)) * startRadius;
    }
}

void ParticleEmitter::update(float dt, const Vec2& origin) {
    if (_active && _config.emissionRate > 0) {
        double rate = 1.0 / _config.emissionRate;
        // Time spent full is not saved up, so freed places do not trigger a burst. At rate 10 a dt
        // of 0.25 gives two births and leaves 0.05 for the next step.
        if (!isFull()) _emitCounter += dt;
        // A tiny slack so that a rate of exactly one per frame emits one per frame.
        while (!isFull() && _emitCounter + 1e-9 >= rate) {
            if (!addParticle(origin)) break;
            _emitCounter -= rate;
        }
        // The slack can let the last subtraction go just below zero.
        if (_emitCounter < 0) _emitCounter = 0;
    }
    if (_active) {
        _elapsed += dt;
        // Checked after emission, so the step that passes the duration still emits.
        if (_config.duration != ParticleConfig::kDurationInfinity && _config.duration < _elapsed)
            stop();
    }

    const bool gravity = _config.emitterMode == ParticleConfig::EmitterMode::GRAVITY;
    size_t i = 0;
    while (i < _particles.size()) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        // Removal comes before movement, so a particle's steps add up to less than its life and
        // its colour stays between its two ends.
        if (p.timeToLive <= 0) {
            p = _particles.back();
            _particles.pop_back();
            // i stays put, because the particle moved into this slot has not been stepped yet.
            continue;
        }
        if (gravity) {
            // pos is relative to the birth origin, so positive radial acceleration pushes
            // outwards; tangential is radial turned 90 degrees counterclockwise, (1, 0) becoming
            // (0, 1).
            Vec2 radial = p.pos.normalized();  // zero at the origin: no direction to push
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + _config.gravity;
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = p.center + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

}  // namespace lace
