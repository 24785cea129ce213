// The generated asset pack read through the engine itself: every particle description is
// accepted by the particle reader with the look its use needs (a burst ends, an ambient
// effect keeps going), and the colour tables read as the game reads them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "lace/lace.h"
#include "lace/scene/ParticleConfig.h"

using namespace lace;

namespace {

// The tests ask for files by bare name, or by a short relative one such as male face/fur0.png, so
// lookups depend on these folders under the resource root.
const std::vector<std::string> kSearchPaths = {
    "button",        "images",      "images/bg",      "images/cake", "images/dressup",
    "images/makeup", "images/card", "btn_decoration", "particle",    "sound"};

class AssetsThroughTheEngine : public ::testing::Test {
protected:
    // FileUtils is one instance shared by the whole process. Resetting it here and again in
    // TearDown keeps this root and these paths from mixing with those of other tests.
    void SetUp() override {
        fu->reset();
        fu->setResourceRoot(ORVANTA_RESOURCES_DIR);
        fu->setSearchPaths(kSearchPaths);
    }
    void TearDown() override { fu->reset(); }
    FileUtils* fu = FileUtils::getInstance();
};

TEST_F(AssetsThroughTheEngine, ParticleFilesAreAcceptedWithTheLookTheirUseNeeds) {
    struct Case {
        const char* file;
        bool endsByItself;  // a burst started on every change must end, or they pile up
        ParticleConfig::EmitterMode mode;
        const char* texture;
    };
    // Textures are spelled out because they do not follow from the file name: camerPati.plist uses
    // addPlist.png, and makeup.plist and start.plist share starParticle.png.
    const Case cases[] = {
        {"addPlist.plist", true, ParticleConfig::EmitterMode::GRAVITY, "addPlist.png"},
        {"camerPati.plist", false, ParticleConfig::EmitterMode::GRAVITY, "addPlist.png"},
        {"dot.plist", false, ParticleConfig::EmitterMode::GRAVITY, "dot.png"},
        {"makeup.plist", true, ParticleConfig::EmitterMode::GRAVITY, "starParticle.png"},
        {"start.plist", true, ParticleConfig::EmitterMode::RADIUS, "starParticle.png"},
        {"water.plist", false, ParticleConfig::EmitterMode::GRAVITY, "bath_water.png"},
        {"bigBuble2.plist", false, ParticleConfig::EmitterMode::GRAVITY, "faceBuble.png"},
        {"furParticle.plist", false, ParticleConfig::EmitterMode::GRAVITY, "male face/fur0.png"},
        {"roseParticle.plist", false, ParticleConfig::EmitterMode::GRAVITY, "hb1.png"},
    };
    for (const Case& c : cases) {
        const ValueMap map = fu->getValueMapFromFile(c.file);
        // Without a map or a parsed config the later checks mean nothing, so these two failures
        // end the test. The EXPECT checks below let the remaining files be tried.
        ASSERT_FALSE(map.empty()) << c.file << " was not found or did not parse";
        ParticleConfig cfg;
        std::string error;
        ASSERT_TRUE(ParticleConfig::fromValueMap(map, &cfg, &error)) << c.file << ": " << error;
        EXPECT_EQ(cfg.emitterMode, c.mode) << c.file;
        EXPECT_EQ(cfg.textureFileName, c.texture) << c.file;
        // Looked up through the same search paths as the description, so a correct name still
        // fails if the picture is not in the pack.
        EXPECT_TRUE(fu->isFileExist(cfg.textureFileName)) << c.file << " names a missing texture";
        EXPECT_GT(cfg.maxParticles, 0) << c.file;
        EXPECT_GT(cfg.emissionRate, 0) << c.file;
        EXPECT_GT(cfg.life, 0) << c.file;
        if (c.endsByItself) {
            // A burst has to last longer than 0 and less than 2. The else branch wants the exact
            // infinity constant, so a merely long duration does not pass as ambient.
            EXPECT_GT(cfg.duration, 0) << c.file;
            EXPECT_LT(cfg.duration, 2) << c.file;
        } else {
            EXPECT_EQ(cfg.duration, ParticleConfig::kDurationInfinity) << c.file;
        }
    }
}

TEST_F(AssetsThroughTheEngine, ColourTablesReadAsArraysOfThreeIntegers) {
    struct Table {
        const char* file;
        const char* prefix;
        // Entries are numbered from 0, so a count of 13 with the prefix lip means lip0 to lip12.
        int count;
    };
    for (const Table& t : {Table{"lipsHSV.plist", "lip", 13}, Table{"cakehsv.plist", "fro", 23},
                           Table{"cards.plist", "color", 20}}) {
        const ValueMap map = fu->getValueMapFromFile(t.file);
        // The exact size together with the lookup of each index rules out gaps as well as extra
        // keys.
        ASSERT_EQ(map.size(), static_cast<size_t>(t.count)) << t.file;
        for (int i = 0; i < t.count; ++i) {
            const auto it = map.find(t.prefix + std::to_string(i));
            ASSERT_NE(it, map.end()) << t.file << " lacks " << t.prefix << i;
            // The type is checked before asValueVector() reads the value as an array.
            ASSERT_EQ(it->second.getType(), Value::Type::VECTOR) << t.file << " " << i;
            const ValueVector& v = it->second.asValueVector();
            ASSERT_EQ(v.size(), 3u) << t.file << " " << i;
            // A number stored as a real or a string fails here, even if its value is right.
            for (const Value& x : v)
                EXPECT_EQ(x.getType(), Value::Type::INTEGER) << t.file << " " << i;
        }
    }
}

}  // namespace
