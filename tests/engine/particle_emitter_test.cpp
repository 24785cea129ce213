/*
 * Checks how a particle description in plist form becomes a ParticleConfig, and how a
 * ParticleEmitter moves particles by it. A test edits a map of key and value strings, plistXml()
 * turns it into XML, FileUtils parses that and configOf() fills the config. The emitter is then
 * stepped by hand, 1/60 s at a time, and its particles are compared with figures worked out in the
 * test. Tests that depend on random numbers seed Random before they build the emitter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "lace/lace.h"
#include "lace/scene/ParticleConfig.h"
#include "lace/scene/ParticleEmitter.h"

using namespace lace;

namespace {

// Every key of the particle-designer set, each with a value of its own so a key read into
// the wrong field shows.
const std::map<std::string, std::string> kAllKeys = {
    {"maxParticles", "40"},
    {"emitterType", "0"},
    {"duration", "2.5"},
    {"particleLifespan", "2"},
    {"particleLifespanVariance", "0.25"},
    {"angle", "90"},
    {"angleVariance", "11"},
    {"speed", "120"},
    {"speedVariance", "12"},
    {"startParticleSize", "32"},
    {"startParticleSizeVariance", "3"},
    {"finishParticleSize", "8"},
    {"finishParticleSizeVariance", "2"},
    {"startColorRed", "0.9"},
    {"startColorGreen", "0.8"},
    {"startColorBlue", "0.7"},
    {"startColorAlpha", "0.6"},
    {"startColorVarianceRed", "0.01"},
    {"startColorVarianceGreen", "0.02"},
    {"startColorVarianceBlue", "0.03"},
    {"startColorVarianceAlpha", "0.04"},
    {"finishColorRed", "0.1"},
    {"finishColorGreen", "0.2"},
    {"finishColorBlue", "0.3"},
    {"finishColorAlpha", "0.4"},
    {"finishColorVarianceRed", "0.05"},
    {"finishColorVarianceGreen", "0.06"},
    {"finishColorVarianceBlue", "0.07"},
    {"finishColorVarianceAlpha", "0.08"},
    {"rotationStart", "15"},
    {"rotationStartVariance", "5"},
    {"rotationEnd", "270"},
    {"rotationEndVariance", "7"},
    {"sourcePositionx", "160"},
    {"sourcePositiony", "240"},
    {"sourcePositionVariancex", "13"},
    {"sourcePositionVariancey", "17"},
    {"gravityx", "-4"},
    {"gravityy", "-98"},
    {"radialAcceleration", "21"},
    {"radialAccelVariance", "2.5"},
    {"tangentialAcceleration", "-31"},
    {"tangentialAccelVariance", "3.5"},
    {"rotationIsDir", "1"},
    {"maxRadius", "150"},
    {"maxRadiusVariance", "9"},
    {"minRadius", "20"},
    {"minRadiusVariance", "4"},
    {"rotatePerSecond", "180"},
    {"rotatePerSecondVariance", "18"},
    {"blendFuncSource", "770"},
    {"blendFuncDestination", "1"},
    {"textureFileName", "spark.png"},
    {"textureImageData", "aGVsbG8="},
};

// Keys and values go in unescaped, so they must not hold characters that XML reserves.
std::string plistXml(const std::map<std::string, std::string>& keys) {
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [k, v] : keys) {
        bool text = k == "textureFileName" || k == "textureImageData";
        // A value made up of digits and minus signs alone is an integer: "-98" is one, while
        // "2.5", "1e30" and "nan" are written as real.
        bool integer = !text && v.find_first_not_of("-0123456789") == std::string::npos;
        const char* tag = text ? "string" : integer ? "integer" : "real";
        x += "  <key>" + k + "</key><" + tag + ">" + v + "</" + tag + ">\n";
    }
    return x + "</dict>\n</plist>\n";
}

ValueMap readPlist(const std::map<std::string, std::string>& keys) {
    std::string xml = plistXml(keys);
    return FileUtils::getValueMapFromData(xml.data(), xml.size(), "test.plist");
}

// A gravity-mode description with every variance zero.
std::map<std::string, std::string> exactGravity() {
    return {{"maxParticles", "10"},
            {"emitterType", "0"},
            {"duration", "-1"},
            {"particleLifespan", "2"},
            {"angle", "30"},
            {"speed", "100"},
            {"startParticleSize", "40"},
            {"finishParticleSize", "10"},
            {"startColorRed", "1"},
            {"startColorGreen", "0.5"},
            {"startColorBlue", "0.25"},
            {"startColorAlpha", "1"},
            {"finishColorRed", "0"},
            {"finishColorGreen", "0.5"},
            {"finishColorBlue", "1"},
            {"finishColorAlpha", "0"},
            {"rotationStart", "0"},
            {"rotationEnd", "120"},
            {"gravityx", "10"},
            {"gravityy", "-60"},
            {"sourcePositionx", "0"},
            {"sourcePositiony", "0"},
            {"blendFuncSource", "770"},
            {"blendFuncDestination", "771"}};
}

// The radius-mode counterpart of exactGravity(). Start and finish colours differ in alpha alone,
// so a fade must leave red, green and blue as they were.
std::map<std::string, std::string> exactRadius() {
    return {{"maxParticles", "10"},
            {"emitterType", "1"},
            {"duration", "-1"},
            {"particleLifespan", "2"},
            {"angle", "45"},
            {"maxRadius", "200"},
            {"minRadius", "40"},
            {"rotatePerSecond", "90"},
            {"startParticleSize", "16"},
            {"finishParticleSize", "-1"},
            {"startColorRed", "0.2"},
            {"startColorGreen", "0.4"},
            {"startColorBlue", "0.6"},
            {"startColorAlpha", "0.8"},
            {"finishColorRed", "0.2"},
            {"finishColorGreen", "0.4"},
            {"finishColorBlue", "0.6"},
            {"finishColorAlpha", "0"}};
}

// A refused description fails the test with the reader's reason, but the function still returns a
// config, because EXPECT does not leave it.
ParticleConfig configOf(const std::map<std::string, std::string>& keys) {
    ParticleConfig c;
    std::string error;
    EXPECT_TRUE(ParticleConfig::fromValueMap(readPlist(keys), &c, &error)) << error;
    return c;
}

constexpr float kDt = 1.0f / 60.0f;

// Steps until the first particle is born (its first step included).
void stepUntilBorn(ParticleEmitter& e, const Vec2& origin = Vec2()) {
    // The limit of 600 steps, 10 s, keeps an emitter that never emits from hanging the test. The
    // particle found has already been moved once, which is why callers count their own steps from
    // 1.
    for (int i = 0; i < 600 && e.getParticleCount() == 0; ++i)
        e.update(kDt, origin);
    // Two births in one step would fail here, so the rate must stay low. ASSERT leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(e.getParticleCount(), 1u);
}

}  // namespace

// The type is gravity, yet the radius keys must be read as well: fields are filled whatever the
// mode.
TEST(ParticleConfig, ReadsEveryKeyOfTheDesignerSet) {
    ParticleConfig c = configOf(kAllKeys);
    EXPECT_EQ(c.maxParticles, 40);
    EXPECT_EQ(c.emitterMode, ParticleConfig::EmitterMode::GRAVITY);
    EXPECT_FLOAT_EQ(c.duration, 2.5f);
    EXPECT_FLOAT_EQ(c.life, 2);
    EXPECT_FLOAT_EQ(c.lifeVar, 0.25f);
    EXPECT_FLOAT_EQ(c.emissionRate, 20);  // maxParticles / particleLifespan
    EXPECT_FLOAT_EQ(c.angle, 90);
    EXPECT_FLOAT_EQ(c.angleVar, 11);
    EXPECT_FLOAT_EQ(c.speed, 120);
    EXPECT_FLOAT_EQ(c.speedVar, 12);
    EXPECT_FLOAT_EQ(c.startSize, 32);
    EXPECT_FLOAT_EQ(c.startSizeVar, 3);
    EXPECT_FLOAT_EQ(c.endSize, 8);
    EXPECT_FLOAT_EQ(c.endSizeVar, 2);
    const float colors[4][4] = {{0.9f, 0.8f, 0.7f, 0.6f},
                                {0.01f, 0.02f, 0.03f, 0.04f},
                                {0.1f, 0.2f, 0.3f, 0.4f},
                                {0.05f, 0.06f, 0.07f, 0.08f}};
    // Same order as the rows of colors, so index i pairs a field with its expected values.
    const Color4F* got[4] = {&c.startColor, &c.startColorVar, &c.endColor, &c.endColorVar};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(got[i]->r, colors[i][0]) << i;
        EXPECT_FLOAT_EQ(got[i]->g, colors[i][1]) << i;
        EXPECT_FLOAT_EQ(got[i]->b, colors[i][2]) << i;
        EXPECT_FLOAT_EQ(got[i]->a, colors[i][3]) << i;
    }
    EXPECT_FLOAT_EQ(c.startSpin, 15);
    EXPECT_FLOAT_EQ(c.startSpinVar, 5);
    EXPECT_FLOAT_EQ(c.endSpin, 270);
    EXPECT_FLOAT_EQ(c.endSpinVar, 7);
    EXPECT_EQ(c.sourcePosition, Vec2(160, 240));
    EXPECT_EQ(c.posVar, Vec2(13, 17));
    EXPECT_EQ(c.gravity, Vec2(-4, -98));
    EXPECT_FLOAT_EQ(c.radialAccel, 21);
    EXPECT_FLOAT_EQ(c.radialAccelVar, 2.5f);
    EXPECT_FLOAT_EQ(c.tangentialAccel, -31);
    EXPECT_FLOAT_EQ(c.tangentialAccelVar, 3.5f);
    EXPECT_TRUE(c.rotationIsDir);
    EXPECT_FLOAT_EQ(c.startRadius, 150);
    EXPECT_FLOAT_EQ(c.startRadiusVar, 9);
    EXPECT_FLOAT_EQ(c.endRadius, 20);
    EXPECT_FLOAT_EQ(c.endRadiusVar, 4);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, 180);
    EXPECT_FLOAT_EQ(c.rotatePerSecondVar, 18);
    EXPECT_EQ(c.blendFunc, BlendFunc::ADDITIVE);
    EXPECT_EQ(c.textureFileName, "spark.png");
    EXPECT_EQ(c.textureImageData, "aGVsbG8=");

    // A stated emissionRate wins over the derived one, which would be 40 / 2 = 20.
    auto stated = kAllKeys;
    stated["emissionRate"] = "7.5";
    EXPECT_FLOAT_EQ(configOf(stated).emissionRate, 7.5f);
}

TEST(ParticleConfig, RejectsBrokenDescriptionsWithAReason) {
    // One fault to put into an otherwise complete description: change overwrites or adds keys, and
    // remove names a key to drop or is null.
    struct Case {
        const char* what;
        std::map<std::string, std::string> change;
        const char* remove;
    };
    const Case cases[] = {
        {"no maxParticles", {}, "maxParticles"},
        {"negative count", {{"maxParticles", "-5"}}, nullptr},
        {"unknown emitter", {{"emitterType", "7"}}, nullptr},
        {"emitter beyond any int", {{"emitterType", "1e30"}}, nullptr},
        {"not a blend factor", {{"blendFuncSource", "12345"}}, nullptr},
        {"not finite", {{"speed", "nan"}}, nullptr},
    };
    for (const Case& k : cases) {
        // A fresh copy each round, so a refusal can only come from this case's own fault.
        auto keys = kAllKeys;
        for (const auto& [key, value] : k.change)
            keys[key] = value;
        if (k.remove) keys.erase(k.remove);
        ParticleConfig c;
        std::string error;
        EXPECT_FALSE(ParticleConfig::fromValueMap(readPlist(keys), &c, &error)) << k.what;
        EXPECT_FALSE(error.empty()) << k.what;
    }
    ParticleConfig c;
    std::string error;
    EXPECT_FALSE(ParticleConfig::fromValueMap(ValueMap(), &c, &error));
    ValueMap arrayForNumber = readPlist(kAllKeys);
    // plistXml() can write only single values, so the array is put into the parsed map directly.
    arrayForNumber["speed"] = Value(ValueVector{Value(1)});
    EXPECT_FALSE(ParticleConfig::fromValueMap(arrayForNumber, &c, &error));
}

TEST(ParticleConfig, HugeCountIsCappedNotAllocated) {
    auto keys = kAllKeys;
    // Still fits a signed 32-bit int, whose largest value is 2147483647, so this tests the cap and
    // not a failed number conversion.
    keys["maxParticles"] = "2000000000";
    EXPECT_EQ(configOf(keys).maxParticles, ParticleConfig::kMaxParticlesLimit);
}

TEST(ParticleEmitter, GravityParticleFollowsThePlistValuesExactly) {
    Random::seed(7);
    ParticleEmitter e(configOf(exactGravity()));
    // 10 particles over a 2 s life: one every 0.2 s, so 12 steps from one to the next.
    stepUntilBorn(e);
    const int n = 30;
    // Starts at 1 because the birth step already counted, so the oldest ends with 30 steps, or 0.5
    // s. Others were born 12 and 24 steps after it, which makes three.
    for (int i = 1; i < n; ++i)
        e.update(kDt, Vec2());
    ASSERT_EQ(e.getParticleCount(), 3u);

    // The oldest has had n steps of semi-implicit Euler from the origin.
    const Particle* oldest = &e.particles()[0];
    // All live equally long, so the one with the least time left is the oldest; this avoids
    // relying on the order of the list.
    for (const Particle& p : e.particles())
        if (p.timeToLive < oldest->timeToLive) oldest = &p;
    const float a = degreesToRadians(30);
    const Vec2 v0(100 * std::cos(a), 100 * std::sin(a));
    const Vec2 g(10, -60);
    // Velocity changes before position, so step i moves with i steps of gravity, and 1 + 2 + ... +
    // n is n(n + 1) / 2. For n = 30 that is 465 / 3600 = 0.129 s², not the 0.125 of the smooth
    // formula, a gap wider than the tolerance allows.
    const float tri = kDt * kDt * n * (n + 1) / 2.0f;
    EXPECT_NEAR(oldest->pos.x, v0.x * kDt * n + g.x * tri, 1e-3);
    EXPECT_NEAR(oldest->pos.y, v0.y * kDt * n + g.y * tri, 1e-3);
    // Here f is 0.25, so size is 32.5, rotation 30, red 0.75 and blue 0.4375; green starts and
    // ends at 0.5 and must not move.
    const float f = n * kDt / 2.0f;  // share of the life gone
    EXPECT_NEAR(oldest->size, 40 + (10 - 40) * f, 1e-3);
    EXPECT_NEAR(oldest->color.r, 1 - f, 1e-4);
    EXPECT_NEAR(oldest->color.g, 0.5f, 1e-4);
    EXPECT_NEAR(oldest->color.b, 0.25f + 0.75f * f, 1e-4);
    EXPECT_NEAR(oldest->color.a, 1 - f, 1e-4);
    EXPECT_NEAR(oldest->rotation, 120 * f, 1e-3);
    EXPECT_NEAR(oldest->timeToLive, 2 - n * kDt, 1e-5);
}

TEST(ParticleEmitter, RadialAndTangentialAccelerationPushAlongAndAcross) {
    auto keys = exactGravity();
    // Without gravity the two accelerations under test are the only ones acting.
    keys["gravityx"] = "0";
    keys["gravityy"] = "0";
    keys["angle"] = "0";
    keys["radialAcceleration"] = "600";
    keys["tangentialAcceleration"] = "300";
    ParticleEmitter e(configOf(keys));
    stepUntilBorn(e);
    // Step 1 starts at the origin: no radial direction yet, so only the speed moves it.
    Vec2 p(100 * kDt, 0), v(100, 0);
    for (int i = 0; i < 5; ++i) {
        e.update(kDt, Vec2());
        // The direction comes from the position before the move, then velocity, then position;
        // another order gives other numbers. (-r.y, r.x) is r turned a quarter anticlockwise. In
        // the first pass r is (1, 0), so v becomes (110, 5) and p about (3.5, 0.083).
        Vec2 r = p.normalized();
        v += (r * 600 + Vec2(-r.y, r.x) * 300) * kDt;
        p += v * kDt;
    }
    // Six steps have passed since the birth and the next particle is due after 12, so index 0 is
    // the one being followed.
    EXPECT_NEAR(e.particles()[0].pos.x, p.x, 1e-4);
    EXPECT_NEAR(e.particles()[0].pos.y, p.y, 1e-4);
    EXPECT_GT(e.particles()[0].pos.y, 0);  // tangential turns it anticlockwise
}

TEST(ParticleEmitter, RadiusParticleSpiralsFromMaxToMinRadius) {
    ParticleEmitter e(configOf(exactRadius()));
    stepUntilBorn(e, Vec2(5, 5));
    const int n = 60;  // 1 s: half the life
    for (int i = 1; i < n; ++i)
        e.update(kDt, Vec2(5, 5));
    const Particle* oldest = &e.particles()[0];
    for (const Particle& p : e.particles())
        if (p.timeToLive < oldest->timeToLive) oldest = &p;
    // Half the life is gone, so the radius is 200 - 160 * 0.5 = 120 and the angle 45 + 90 = 135
    // degrees, which puts the particle near (-84.9, 84.9).
    const float radius = 200 + (40 - 200) * (n * kDt / 2);
    const float angle = degreesToRadians(45 + 90 * n * kDt);
    EXPECT_NEAR(oldest->pos.x, radius * std::cos(angle), 1e-2);
    EXPECT_NEAR(oldest->pos.y, radius * std::sin(angle), 1e-2);
    // The origin passed to update() is kept apart in startPos; pos is measured from it and does
    // not include the (5, 5).
    EXPECT_EQ(oldest->startPos, Vec2(5, 5));
    EXPECT_FLOAT_EQ(oldest->size, 16);  // finish size -1 keeps the start size
    EXPECT_NEAR(oldest->color.a, 0.8f * 0.5f, 1e-4);
    EXPECT_NEAR(oldest->color.b, 0.6f, 1e-5);
}

TEST(ParticleEmitter, DurationEndsEmissionAndEndlessNeverDoes) {
    struct Case {
        const char* duration;
        bool activeAfter;
    };
    for (const Case& k : {Case{"0.5", false}, Case{"-1", true}}) {
        auto keys = exactGravity();
        keys["duration"] = k.duration;
        ParticleEmitter e(configOf(keys));
        // 120 steps are 2 s, well past the 0.5 s duration. The 150 after them are 2.5 s, longer
        // than the 2 s life, so the last particle born has time to die.
        for (int i = 0; i < 120; ++i)
            e.update(kDt, Vec2());
        EXPECT_EQ(e.isActive(), k.activeAfter) << k.duration;
        // Emission stops at the duration; what was born lives on to the end of its life.
        for (int i = 0; i < 150; ++i)
            e.update(kDt, Vec2());
        // The endless emitter must still have particles at this point, as new ones replace those
        // that die.
        EXPECT_EQ(e.getParticleCount() == 0, !k.activeAfter) << k.duration;
    }
}

TEST(ParticleEmitter, StopAndResetAndCapacity) {
    auto keys = exactGravity();
    // Ten seconds outlast the whole test, so a change in the count can only come from births,
    // reset() or the capacity.
    keys["particleLifespan"] = "10";
    keys["maxParticles"] = "600";  // 60 per second: one a frame
    ParticleEmitter e(configOf(keys));
    for (int i = 0; i < 30; ++i)
        e.update(kDt, Vec2());
    EXPECT_EQ(e.getParticleCount(), 30u);
    e.stop();
    EXPECT_FALSE(e.isActive());
    for (int i = 0; i < 30; ++i)
        e.update(kDt, Vec2());
    EXPECT_EQ(e.getParticleCount(), 30u);  // no more born, none dead yet
    // Unlike stop(), which leaves living particles alone, this drops them and starts emission
    // again.
    e.reset();
    EXPECT_TRUE(e.isActive());
    EXPECT_EQ(e.getParticleCount(), 0u);
    ParticleConfig small = configOf(keys);
    // configOf() has already worked out a rate of 60 per second, and changing this field does not
    // alter it. Thirty steps would therefore give about 30 particles, and it is the capacity that
    // holds them to 4.
    small.maxParticles = 4;
    e.setConfig(small);
    for (int i = 0; i < 30; ++i)
        e.update(kDt, Vec2());
    EXPECT_EQ(e.getParticleCount(), 4u);
}

TEST(ParticleEmitter, SameSeedSameParticles) {
    ParticleConfig c = configOf(kAllKeys);
    // Seeds before building the emitter, so both runs start from the same point of the sequence.
    // The deduced return type is a value, so the list is a copy that outlives e.
    auto run = [&] {
        Random::seed(42);
        ParticleEmitter e(c);
        for (int i = 0; i < 50; ++i)
            e.update(kDt, Vec2());
        return e.particles();
    };
    auto a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    // Two empty lists would pass the comparison below without testing anything.
    ASSERT_FALSE(a.empty());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].pos, b[i].pos);
        EXPECT_EQ(a[i].size, b[i].size);
    }
    // and the variances really vary it
    bool differ = false;
    // One direction unlike the first is enough; with angleVariance ignored they would all be
    // equal.
    for (size_t i = 1; i < a.size(); ++i)
        differ |= !(a[i].dir == a[0].dir);
    EXPECT_TRUE(differ);
}

// A new particle's position variance takes the seed's numbers in a fixed order, x then y,
// so a build from another compiler plays the same particles.
TEST(ParticleEmitter, PositionVarianceDrawsXThenY) {
    ParticleConfig c = configOf(kAllKeys);
    c.posVar = Vec2(13, 17);
    // Standing still: the position after its first step is the one it was born with.
    c.speed = c.speedVar = c.radialAccel = c.radialAccelVar = 0;
    c.tangentialAccel = c.tangentialAccelVar = 0;
    c.gravity = Vec2();
    Random::seed(99);
    // Declarators are evaluated from left to right, so x takes the first number and y the second.
    // As two arguments of one call, their order would be up to the compiler.
    const float x = Random::minus1To1(), y = Random::minus1To1();
    // Seeding again rewinds the sequence, so the emitter's first two draws should be the x and y
    // just taken. A draw made before the position would shift them and fail the test.
    Random::seed(99);
    ParticleEmitter e(c);
    stepUntilBorn(e);
    // A failure inside stepUntilBorn() does not end this test, so the list is checked before it is
    // indexed.
    ASSERT_FALSE(e.particles().empty());
    const Particle& first = e.particles()[0];
    // The offset is the variance times a draw from -1 to 1: a draw of 0.5 gives x = 6.5. The
    // config's source position (160, 240) takes no part in pos.
    EXPECT_FLOAT_EQ(first.pos.x, 13 * x);
    EXPECT_FLOAT_EQ(first.pos.y, 17 * y);
}
