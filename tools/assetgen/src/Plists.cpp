/*
 * Builds property lists as strings and leaves writing them to the caller. For particles, the
 * item's path selects a set of emitter settings, which starts from the struct's defaults and
 * overrides what differs, and is then rendered to the particle-designer keys. For colour tables,
 * the path selects a table whose entries become numbered keys, each with an array of three
 * integers. Both kinds share one header and footer, and an unknown path still gives a well-formed
 * list.
 */
#include <cstdio>
#include <map>
#include <sstream>

#include "Pack.h"
#include "Tables.h"

namespace assetgen {

namespace {

// The header leaves the plist and dict elements open and the footer closes them, so whatever is
// written between the two must be complete key and value pairs.
const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n<dict>\n";
const char* kFooter = "</dict>\n</plist>\n";

// Six significant digits without trailing zeros: 0.35 stays 0.35 and 50.0 becomes 50. The longest
// such text fits the buffer easily.
std::string real(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// One particle system in the particle-designer key set. Colours are 0..1.
struct Emitter {
    int type = 0;  // 0 gravity, 1 radius
    // A duration of -1 emits without end; a positive one is in seconds. maxParticles caps how many
    // are alive at once, not how many are emitted in total.
    double maxParticles = 50, duration = -1;
    double life = 1, lifeVar = 0.3;
    // Angles are in degrees, with 0 to the right and 90 straight up; negative gravY pulls down. A
    // Var is a spread to either side of its value, so 90 with 20 spans 70 to 110.
    double angle = 90, angleVar = 20, speed = 100, speedVar = 30;
    double gravX = 0, gravY = 0, radial = 0, radialVar = 0, tangential = 0, tangentialVar = 0;
    double posVarX = 0, posVarY = 0;
    double startSize = 30, startSizeVar = 10, endSize = 10, endSizeVar = 4;
    double spinStart = 0, spinStartVar = 0, spinEnd = 0, spinEndVar = 0;
    double maxRadius = 0, maxRadiusVar = 0, minRadius = 0, rotatePerSecond = 0,
           rotatePerSecondVar = 0;
    double start[4] = {1, 1, 1, 1}, startVar[4] = {0, 0, 0, 0};
    double finish[4] = {1, 1, 1, 0}, finishVar[4] = {0, 0, 0, 0};
    int blendSrc = 770, blendDst = 1;  // GL_SRC_ALPHA, GL_ONE: glowing
    std::string texture;
};

std::string render(const Emitter& e) {
    // The map sorts its keys, so the output order is the same on each run whatever the order here.
    // emissionRate fills the cap over one mean lifetime: 40 particles living 5 seconds give 8 a
    // second. A life of 0 divides by 1 instead.
    std::map<std::string, std::string> reals = {
        {"emitterType", real(e.type)},
        {"maxParticles", real(e.maxParticles)},
        {"duration", real(e.duration)},
        {"particleLifespan", real(e.life)},
        {"particleLifespanVariance", real(e.lifeVar)},
        {"angle", real(e.angle)},
        {"angleVariance", real(e.angleVar)},
        {"speed", real(e.speed)},
        {"speedVariance", real(e.speedVar)},
        {"gravityx", real(e.gravX)},
        {"gravityy", real(e.gravY)},
        {"radialAcceleration", real(e.radial)},
        {"radialAccelVariance", real(e.radialVar)},
        {"tangentialAcceleration", real(e.tangential)},
        {"tangentialAccelVariance", real(e.tangentialVar)},
        {"sourcePositionx", "0"},
        {"sourcePositiony", "0"},
        {"sourcePositionVariancex", real(e.posVarX)},
        {"sourcePositionVariancey", real(e.posVarY)},
        {"startParticleSize", real(e.startSize)},
        {"startParticleSizeVariance", real(e.startSizeVar)},
        {"finishParticleSize", real(e.endSize)},
        {"finishParticleSizeVariance", real(e.endSizeVar)},
        {"rotationStart", real(e.spinStart)},
        {"rotationStartVariance", real(e.spinStartVar)},
        {"rotationEnd", real(e.spinEnd)},
        {"rotationEndVariance", real(e.spinEndVar)},
        {"maxRadius", real(e.maxRadius)},
        {"maxRadiusVariance", real(e.maxRadiusVar)},
        {"minRadius", real(e.minRadius)},
        {"minRadiusVariance", "0"},
        {"rotatePerSecond", real(e.rotatePerSecond)},
        {"rotatePerSecondVariance", real(e.rotatePerSecondVar)},
        {"emissionRate", real(e.maxParticles / (e.life > 0 ? e.life : 1))},
    };
    static const char* comp[4] = {"Red", "Green", "Blue", "Alpha"};
    // Each pass adds one channel to the four colour groups, sixteen keys in all; the first adds
    // startColorRed and its companions.
    for (int i = 0; i < 4; ++i) {
        reals[std::string("startColor") + comp[i]] = real(e.start[i]);
        reals[std::string("startColorVariance") + comp[i]] = real(e.startVar[i]);
        reals[std::string("finishColor") + comp[i]] = real(e.finish[i]);
        reals[std::string("finishColorVariance") + comp[i]] = real(e.finishVar[i]);
    }
    std::ostringstream o;
    o << kHeader;
    for (const auto& [k, v] : reals)
        o << "\t<key>" << k << "</key>\n\t<real>" << v << "</real>\n";
    // The blend factors are GL enum values and go out as integers, so they are kept out of the
    // map, whose values are all written as real.
    o << "\t<key>blendFuncSource</key>\n\t<integer>" << e.blendSrc << "</integer>\n";
    o << "\t<key>blendFuncDestination</key>\n\t<integer>" << e.blendDst << "</integer>\n";
    // The texture name goes in unescaped, so it must not contain an ampersand or a less-than sign.
    o << "\t<key>textureFileName</key>\n\t<string>" << e.texture << "</string>\n";
    o << kFooter;
    return o.str();
}

void colour(double* dst, double r, double g, double b, double a) {
    dst[0] = r, dst[1] = g, dst[2] = b, dst[3] = a;
}

// Names are compared exactly against the item's whole path. A branch sets only what differs from
// the defaults, so changing a default in Emitter also changes each effect that doesn't override
// it.
Emitter emitterFor(const std::string& name) {
    Emitter e;
    if (name == "addPlist.plist" || name == "camerPati.plist") {
        // Golden-pink twinkles; the put-on burst ends by itself, the camera's keeps going.
        const bool burst = name == "addPlist.plist";
        e.texture = "addPlist.png";
        e.maxParticles = burst ? 60 : 25;
        // At 60 / 0.9, about 67 a second, 0.35 seconds lets out some 23 twinkles, so the burst
        // ends well below its cap.
        e.duration = burst ? 0.35 : -1;
        e.life = burst ? 0.9 : 1.2, e.lifeVar = 0.35;
        // A spread of 180 to either side covers the full circle, so the twinkles leave in all
        // directions.
        e.angle = 90, e.angleVar = 180, e.speed = burst ? 150 : 40, e.speedVar = burst ? 70 : 20;
        e.gravY = burst ? -60 : 0;
        e.posVarX = burst ? 40 : 45, e.posVarY = burst ? 40 : 45;
        e.startSize = burst ? 34 : 26, e.startSizeVar = 14, e.endSize = 6, e.endSizeVar = 4;
        e.spinEnd = 180, e.spinEndVar = 90;
        colour(e.start, 1.0, 0.92, 0.7, 1.0);
        colour(e.startVar, 0.0, 0.1, 0.25, 0.0);
        colour(e.finish, 1.0, 0.7, 0.85, 0.0);
    } else if (name == "dot.plist") {
        // Soft motes drifting upwards over the map, never ending.
        e.texture = "dot.png";
        e.maxParticles = 40, e.life = 5, e.lifeVar = 1.5;
        e.angle = 90, e.angleVar = 25, e.speed = 22, e.speedVar = 10;
        e.posVarX = 384, e.posVarY = 330;
        e.startSize = 18, e.startSizeVar = 10, e.endSize = 8, e.endSizeVar = 4;
        colour(e.start, 1.0, 0.95, 0.85, 0.0);
        colour(e.startVar, 0.0, 0.05, 0.15, 0.0);
        colour(e.finish, 1.0, 0.85, 0.95, 0.0);
        // Replaces the alpha of 0 passed for the start colour above. It has to stay after that
        // call, or the motes would be invisible from birth to death.
        e.start[3] = 0.75;
        e.tangentialVar = 8;
    } else if (name == "makeup.plist") {
        // A wide one-shot burst of stars.
        e.texture = "starParticle.png";
        e.maxParticles = 150, e.duration = 0.3, e.life = 1.4, e.lifeVar = 0.4;
        // A star shot straight up at 330 would turn after 330 / 220 = 1.5 seconds, just past the
        // mean life of 1.4, so it fades near the top of its arc.
        e.angle = 90, e.angleVar = 180, e.speed = 330, e.speedVar = 120, e.gravY = -220;
        e.posVarX = 60, e.posVarY = 60;
        e.startSize = 46, e.startSizeVar = 18, e.endSize = 12, e.endSizeVar = 6;
        e.spinEnd = 360, e.spinEndVar = 180;
        colour(e.start, 1.0, 0.9, 0.55, 1.0);
        colour(e.startVar, 0.0, 0.1, 0.4, 0.0);
        colour(e.finish, 1.0, 0.6, 0.8, 0.0);
    } else if (name == "start.plist") {
        // Stars spiralling outwards from the success point (radius mode), once.
        e.type = 1;
        e.texture = "starParticle.png";
        e.maxParticles = 80, e.duration = 0.4, e.life = 1.2, e.lifeVar = 0.3;
        e.angle = 90, e.angleVar = 180;
        // Radius mode takes the path from the radii and the rotation, so speed and gravity keep
        // their defaults, which are written but have no effect. A mean life of 1.2 seconds at 120
        // degrees a second turns a star by 144 degrees.
        e.maxRadius = 320, e.maxRadiusVar = 80, e.minRadius = 10, e.rotatePerSecond = 120,
        e.rotatePerSecondVar = 40;
        e.startSize = 50, e.startSizeVar = 16, e.endSize = 16, e.endSizeVar = 6;
        e.spinEnd = 270, e.spinEndVar = 90;
        colour(e.start, 1.0, 0.95, 0.6, 1.0);
        colour(e.startVar, 0.0, 0.05, 0.3, 0.0);
        colour(e.finish, 1.0, 0.75, 0.9, 0.0);
    } else if (name == "water.plist") {
        // Drops leaving the shower head downwards and falling.
        e.texture = "bath_water.png";
        e.maxParticles = 90, e.life = 0.9, e.lifeVar = 0.2;
        // 250 is 20 degrees to the left of straight down. With gravity added, a drop falls about
        // 640 units in its 0.9 seconds: 355 from its speed and 284 from the pull.
        e.angle = 250, e.angleVar = 12, e.speed = 420, e.speedVar = 60, e.gravY = -700;
        e.posVarX = 18, e.posVarY = 6;
        e.startSize = 22, e.startSizeVar = 8, e.endSize = 14, e.endSizeVar = 4;
        colour(e.start, 0.85, 0.95, 1.0, 0.95);
        colour(e.finish, 0.75, 0.9, 1.0, 0.2);
        e.blendDst = 771;  // ONE_MINUS_SRC_ALPHA: water is not a light
    } else if (name == "bigBuble2.plist") {
        // Foam bubbles swelling slowly over the face.
        e.texture = "faceBuble.png";
        e.maxParticles = 30, e.life = 1.6, e.lifeVar = 0.5;
        e.angle = 90, e.angleVar = 60, e.speed = 30, e.speedVar = 15;
        e.posVarX = 140, e.posVarY = 110;
        e.startSize = 30, e.startSizeVar = 14, e.endSize = 70, e.endSizeVar = 20;
        colour(e.start, 1.0, 1.0, 1.0, 0.95);
        colour(e.finish, 0.9, 0.95, 1.0, 0.0);
        // Ordinary alpha blending; with the additive default, overlapping white bubbles would burn
        // out into a glow.
        e.blendDst = 771;
    } else if (name == "furParticle.plist") {
        // Hair clippings tumbling down behind the tool.
        e.texture = "male face/fur0.png";
        e.maxParticles = 40, e.life = 0.8, e.lifeVar = 0.25;
        e.angle = 270, e.angleVar = 45, e.speed = 120, e.speedVar = 50, e.gravY = -500;
        e.posVarX = 20, e.posVarY = 10;
        e.startSize = 26, e.startSizeVar = 8, e.endSize = 22, e.endSizeVar = 6;
        // A start of 0 with a spread of 180 gives each clipping a random orientation, so they
        // don't all appear aligned.
        e.spinStartVar = 180, e.spinEnd = 360, e.spinEndVar = 180;
        colour(e.start, 1.0, 1.0, 1.0, 1.0);
        colour(e.finish, 1.0, 1.0, 1.0, 0.3);
        e.blendDst = 771;
    } else if (name == "roseParticle.plist") {
        // Petals falling from the top edge, rocking as they go.
        e.texture = "hb1.png";
        e.maxParticles = 24, e.life = 6, e.lifeVar = 1.5;
        // Speed and gravity both point down: over a mean life of 6 seconds a petal covers 660 +
        // 270 = 930 units. The cap of 24 works out at 4 new petals a second.
        e.angle = 270, e.angleVar = 15, e.speed = 110, e.speedVar = 35, e.gravY = -15;
        e.tangentialVar = 25;
        e.posVarX = 400, e.posVarY = 10;
        e.startSize = 40, e.startSizeVar = 12, e.endSize = 34, e.endSizeVar = 10;
        e.spinStartVar = 180, e.spinEnd = 180, e.spinEndVar = 200;
        colour(e.start, 1.0, 1.0, 1.0, 1.0);
        colour(e.finish, 1.0, 1.0, 1.0, 0.6);
        e.blendDst = 771;
    } else {
        // An unknown name keeps the defaults: an endless upward stream of glowing white stars.
        e.texture = "starParticle.png";
    }
    return e;
}

}  // namespace

std::string particlePlist(const Item& it) {
    return render(emitterFor(it.path));
}

std::string tablePlist(const Item& it) {
    std::ostringstream o;
    o << kHeader;
    // The three integers carry no names, so their order of hue, saturation, brightness is the
    // format a reader has to rely on.
    auto emit = [&](const std::string& key, Hsb v) {
        o << "\t<key>" << key << "</key>\n\t<array>\n\t\t<integer>" << v.hue
          << "</integer>\n\t\t<integer>" << v.saturation << "</integer>\n\t\t<integer>"
          << v.brightness << "</integer>\n\t</array>\n";
    };
    if (it.path == "lipsHSV.plist") {
        // The number in a key is the entry's position in the table, starting at lip0, so inserting
        // or reordering entries renames those after them. The other two tables work the same way.
        for (size_t i = 0; i < lipTable().size(); ++i)
            emit("lip" + std::to_string(i), lipTable()[i]);
    } else if (it.path == "cakehsv.plist") {
        for (size_t i = 0; i < frostingTable().size(); ++i)
            emit("fro" + std::to_string(i), frostingTable()[i]);
    } else if (it.path == "cards.plist") {
        for (size_t i = 0; i < cardTable().size(); ++i)
            emit("color" + std::to_string(i), cardTable()[i]);
    }
    o << kFooter;
    return o.str();
}

}  // namespace assetgen
