// The particle simulation on its own: a fixed-capacity array of particles, an
// emission counter and one integration step per frame. No GL, no nodes, so it
// runs and is tested anywhere; ParticleSystem wraps it in a node.
//
// How a step goes (update(dt, origin)):
//   1. While active: the emission counter grows by dt and one particle is born
//      for every 1 / emissionRate it holds, up to the capacity; the elapsed time
//      grows and the system stops itself once it passes a finite duration.
//   2. Every particle (those just born included) loses dt of its life; a dead
//      one is replaced by the last in the array; a live one moves one step:
//      gravity mode v += (radial + tangential + gravity) * dt, p += v * dt
//      (semi-implicit Euler); radius mode angle += turn * dt, radius +=
//      deltaRadius * dt, p = centre + radius * (cos angle, sin angle). Colour, size and
//      spin move linearly from their start to their end value over the life.
// Random numbers come from lace::Random in a fixed order per particle, so a
// seeded run gives the same particles every time.
#pragma once

#include <vector>

#include "lace/scene/ParticleConfig.h"

namespace lace {

struct Particle {
    Vec2 pos;       // relative to the emitter's origin at birth
    Vec2 startPos;  // the origin handed to update() when the particle was born
    Color4F color;
    Color4F deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;  // degrees, clockwise
    float timeToLive = 0;
    // Gravity mode.
    Vec2 dir;  // velocity
    float radialAccel = 0, tangentialAccel = 0;
    // Radius mode.
    float angle = 0, degreesPerSecond = 0;  // radians and radians per second
    float radius = 0, deltaRadius = 0;
    Vec2 center;  // the point it turns around (the origin plus the position variance)
};

class ParticleEmitter {
public:
    ParticleEmitter() = default;
    explicit ParticleEmitter(const ParticleConfig& config) { setConfig(config); }

    // Takes the description; drops every particle and starts emitting afresh.
    void setConfig(const ParticleConfig& config);
    const ParticleConfig& getConfig() const { return _config; }
    ParticleConfig& config() { return _config; }

    void update(float dt, const Vec2& origin);

    // Emission ends; living particles play out.
    void stop();
    // Every particle goes and emission starts from the beginning.
    void reset();
    bool isActive() const { return _active; }
    bool isFull() const { return int(_particles.size()) >= _config.maxParticles; }
    float getElapsed() const { return _elapsed; }

    const std::vector<Particle>& particles() const { return _particles; }
    size_t getParticleCount() const { return _particles.size(); }

    // One particle born now at the origin, if there is room (tests and bursts).
    [[nodiscard]] bool addParticle(const Vec2& origin);

private:
    void initParticle(Particle& p, const Vec2& origin);

    ParticleConfig _config;
    std::vector<Particle> _particles;
    double _emitCounter = 0;
    float _elapsed = 0;
    bool _active = true;
};

}  // namespace lace
