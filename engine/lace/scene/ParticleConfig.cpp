/*
 * Builds a ParticleConfig in a local variable and hands it over only after the last check, so a
 * rejected map leaves the caller's object untouched. Lookups go through Reader, which answers a
 * bad value with a fallback and remembers the complaint. That lets the long run of reads go on
 * without a test after each one; the complaint is looked at once, at the end. The count, the
 * emitter type and the blend factors are tested on the spot, so their messages win over a
 * remembered one.
 */
#include "lace/scene/ParticleConfig.h"

#include <cmath>

namespace lace {

namespace {

// Keeps a reference to the map, not a copy, so the map must outlive the reader.
class Reader {
public:
    explicit Reader(const ValueMap& map) : _map(map) {}

    bool has(const char* key) const { return _map.find(key) != _map.end(); }

    // An absent key gives the fallback silently; a vector, a map or a non-finite number gives it
    // too but also records an error, which makes fromValueMap fail in the end.
    float num(const char* key, float fallback = 0) {
        auto it = _map.find(key);
        if (it == _map.end()) return fallback;
        const Value& v = it->second;
        if (v.getType() == Value::Type::VECTOR || v.getType() == Value::Type::MAP) {
            fail(std::string("key \"") + key + "\" is not a number");
            return fallback;
        }
        float f = v.asFloat();
        if (!std::isfinite(f)) {
            fail(std::string("key \"") + key + "\" is not a finite number");
            return fallback;
        }
        return f;
    }

    // Unlike num, a value of the wrong type counts as absent and records no error.
    std::string str(const char* key) const {
        auto it = _map.find(key);
        if (it == _map.end()) return "";
        if (it->second.getType() != Value::Type::STRING) return "";
        return it->second.asString();
    }

    // Joins the prefix with each channel name, so "startColor" reads "startColorRed" and so on; a
    // channel that is absent reads as 0.
    Color4F color(const char* prefix) {
        std::string p(prefix);
        return Color4F(num((p + "Red").c_str()), num((p + "Green").c_str()),
                       num((p + "Blue").c_str()), num((p + "Alpha").c_str()));
    }

    // Keeps the first complaint only; later ones do not overwrite it.
    void fail(const std::string& why) {
        if (_error.empty()) _error = why;
    }
    const std::string& error() const { return _error; }

private:
    const ValueMap& _map;
    std::string _error;
};

}  // namespace

// error may be null when the caller does not want the reason; out is written only on success.
bool ParticleConfig::fromValueMap(const ValueMap& map, ParticleConfig* out, std::string* error) {
    auto reject = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (map.empty()) return reject("empty particle description");
    Reader r(map);
    if (!r.has("maxParticles")) return reject("no \"maxParticles\" key");

    ParticleConfig c;
    // num has already turned an infinite or NaN count into 0, so the cast to int below meets only
    // finite values between 0 and the limit: 2500000 becomes 10000, and 150.7 becomes 150.
    float maxParticles = r.num("maxParticles");
    if (maxParticles < 0) return reject("negative \"maxParticles\"");
    // A file asking for millions would take the memory of the whole game.
    c.maxParticles = static_cast<int>(std::fmin(maxParticles, float(kMaxParticlesLimit)));

    // Compared exactly, so 0.5 is refused just like 2.
    float type = r.num("emitterType", 0);
    if (type != 0 && type != 1) return reject("unknown \"emitterType\"");
    c.emitterMode = type == 1 ? EmitterMode::RADIUS : EmitterMode::GRAVITY;

    c.duration = r.num("duration", kDurationInfinity);
    c.life = r.num("particleLifespan");
    c.lifeVar = r.num("particleLifespanVariance");
    // Newer files state the rate; older ones imply a full system over one life.
    c.emissionRate = c.life > 0 ? c.maxParticles / c.life : 0;
    // The -1 stands for an absent key; a stated rate of zero or less also leaves the derived one
    // in place. With 50 particles and a life of 2 seconds that is 25 per second.
    float rate = r.num("emissionRate", -1);
    if (rate > 0) c.emissionRate = rate;
    c.angle = r.num("angle");
    c.angleVar = r.num("angleVariance");
    c.startSize = r.num("startParticleSize");
    c.startSizeVar = r.num("startParticleSizeVariance");
    // Without the key the marker value stays, and the emitter then gives each particle a constant
    // size.
    c.endSize = r.num("finishParticleSize", kStartSizeEqualToEndSize);
    c.endSizeVar = r.num("finishParticleSizeVariance");
    c.startColor = r.color("startColor");
    c.startColorVar = r.color("startColorVariance");
    c.endColor = r.color("finishColor");
    c.endColorVar = r.color("finishColorVariance");
    c.startSpin = r.num("rotationStart");
    c.startSpinVar = r.num("rotationStartVariance");
    c.endSpin = r.num("rotationEnd");
    c.endSpinVar = r.num("rotationEndVariance");
    c.sourcePosition = Vec2(r.num("sourcePositionx"), r.num("sourcePositiony"));
    c.posVar = Vec2(r.num("sourcePositionVariancex"), r.num("sourcePositionVariancey"));

    c.gravity = Vec2(r.num("gravityx"), r.num("gravityy"));
    c.speed = r.num("speed");
    c.speedVar = r.num("speedVariance");
    c.radialAccel = r.num("radialAcceleration");
    c.radialAccelVar = r.num("radialAccelVariance");
    c.tangentialAccel = r.num("tangentialAcceleration");
    c.tangentialAccelVar = r.num("tangentialAccelVariance");
    c.rotationIsDir = r.num("rotationIsDir") != 0;

    c.startRadius = r.num("maxRadius");
    c.startRadiusVar = r.num("maxRadiusVariance");
    c.endRadius = r.num("minRadius");
    c.endRadiusVar = r.num("minRadiusVariance");
    c.rotatePerSecond = r.num("rotatePerSecond");
    c.rotatePerSecondVar = r.num("rotatePerSecondVariance");

    float src = r.num("blendFuncSource", float(BlendFunc::ALPHA_NON_PREMULTIPLIED.src));
    float dst = r.num("blendFuncDestination", float(BlendFunc::ALPHA_NON_PREMULTIPLIED.dst));
    // Only the GL blend factors ZERO, ONE and 0x0300..0x0308 mean anything to GL ES 2.
    auto validFactor = [](float f) { return f == 0 || f == 1 || (f >= 0x0300 && f <= 0x0308); };
    if (!validFactor(src) || !validFactor(dst)) return reject("bad blend function");
    // The factors were range-checked before these casts, so no negative or oversized float is
    // converted to unsigned.
    c.blendFunc = BlendFunc{static_cast<uint32_t>(src), static_cast<uint32_t>(dst)};

    c.textureFileName = r.str("textureFileName");
    c.textureImageData = r.str("textureImageData");

    // This has to come after the last read, since any of them may have recorded an error.
    if (!r.error().empty()) return reject(r.error());
    *out = std::move(c);
    return true;
}

}  // namespace lace
