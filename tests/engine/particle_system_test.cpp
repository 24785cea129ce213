/*
 * Checks particle systems from their property-list description to the pixels on the frame. Each
 * test starts from the keys in stillRed, changes a few, turns them into XML with plist and loads
 * that either from a scratch file or straight from memory. The tests then drive time in fixed
 * steps of a sixtieth of a second, so that particle counts at a given frame can be worked out from
 * rate, lifespan and duration. Pictures embedded in a description are built by gzip and base64,
 * the reverse of what the loader has to undo.
 */
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "io_test_util.h"
#include "lace/scene/ParticleSystemQuad.h"
#include "render_fixture.h"
#include "support/Harness.h"

using namespace rendertest;

namespace {

// Packs three bytes into 24 bits and writes them as four 6-bit letters, with '=' for each byte
// missing from the last group. The bytes 1, 2, 3, 4, 5 give "AQID" and then "BAU=".
std::string base64(const std::vector<unsigned char>& d) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<char> s;
    for (size_t i = 0; i < d.size(); i += 3) {
        uint32_t v = uint32_t(d[i]) << 16;
        if (i + 1 < d.size()) v |= uint32_t(d[i + 1]) << 8;
        if (i + 2 < d.size()) v |= d[i + 2];
        s.push_back(t[(v >> 18) & 63]);
        s.push_back(t[(v >> 12) & 63]);
        s.push_back(i + 1 < d.size() ? t[(v >> 6) & 63] : '=');
        s.push_back(i + 2 < d.size() ? t[v & 63] : '=');
    }
    // Property lists wrap the data; the reader must not mind.
    std::vector<char> wrapped;
    for (size_t i = 0; i < s.size(); ++i) {
        // Breaks before letters 60, 120 and so on; the test for i > 0 keeps the text from starting
        // with an empty line.
        if (i > 0 && i % 60 == 0) wrapped.push_back('\n');
        wrapped.push_back(s[i]);
    }
    return std::string(wrapped.begin(), wrapped.end());
}

std::vector<unsigned char> gzip(const std::vector<unsigned char>& in) {
    z_stream zs;
    // Null allocator fields tell zlib to use its own allocation functions, so they must be cleared
    // before the init call.
    std::memset(&zs, 0, sizeof(zs));
    // 15 is the largest window, 32 KB, and the added 16 asks for a gzip header and trailer instead
    // of the zlib ones.
    deflateInit2(&zs, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The buffer holds the worst case, so the single deflate call with Z_FINISH can write the
    // whole stream; the size is cut to total_out afterwards.
    std::vector<unsigned char> out(deflateBound(&zs, in.size()) + 32);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::vector<unsigned char> readFile(const std::string& path) {
    // A file that cannot be opened reads as an empty vector, which the caller has to check for.
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
}

// Every value in the first map becomes a real, even whole numbers such as maxParticles. Keys and
// values go in unescaped, so they must not contain characters that XML reserves.
std::string plist(const std::map<std::string, std::string>& reals,
                  const std::map<std::string, std::string>& strings) {
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    for (const auto& [k, v] : reals)
        x += "<key>" + k + "</key><real>" + v + "</real>\n";
    for (const auto& [k, v] : strings)
        x += "<key>" + k + "</key><string>" + v + "</string>\n";
    return x + "</dict></plist>\n";
}

// One red particle of size 8 that stands still for 10 s, in a system that emits one a second.
std::map<std::string, std::string> stillRed() {
    // The rate of one a second is maxParticles over particleLifespan, 10 / 10, since no
    // emissionRate is given; changing either key changes the rate. Blend factors 1 and 771 are
    // GL_ONE and GL_ONE_MINUS_SRC_ALPHA.
    return {{"maxParticles", "10"},     {"particleLifespan", "10"},      {"duration", "-1"},
            {"startParticleSize", "8"}, {"finishParticleSize", "-1"},    {"startColorRed", "1"},
            {"startColorAlpha", "1"},   {"finishColorRed", "1"},         {"finishColorAlpha", "1"},
            {"blendFuncSource", "1"},   {"blendFuncDestination", "771"}, {"sourcePositionx", "20"},
            {"sourcePositiony", "30"}};
}

class ParticleSystemTest : public RenderTest {
protected:
    void write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a test loads it.
        std::ofstream(dir / name) << text;
    }
    iotest::ScratchDir dir;
};

}  // namespace

TEST_F(ParticleSystemTest, EmbeddedPictureDecodesGzippedOrRaw) {
    // A 3 x 2 picture saved as PNG, embedded both ways.
    std::vector<unsigned char> px = {255, 0, 0, 255, 0,   255, 0,  255, 0, 0, 255, 255,
                                     9,   9, 9, 255, 200, 100, 50, 128, 1, 2, 3,   4};
    auto* image = new Image();
    ASSERT_TRUE(image->initWithRawData(px.data(), 3, 2));
    ASSERT_TRUE(image->saveToFile(dir / "p.png", false));
    image->release();
    std::vector<unsigned char> png = readFile(dir / "p.png");
    ASSERT_FALSE(png.empty());
    struct Case {
        const char* name;
        std::vector<unsigned char> data;
    } cases[] = {{"gz.plist", gzip(png)}, {"raw.plist", png}};
    for (const Case& k : cases) {
        // The named file does not exist, so the embedded picture must be used.
        write(k.name, plist(stillRed(), {{"textureFileName", std::string("gone_") + k.name},
                                         {"textureImageData", base64(k.data)}}));
        // Both cases must end in the same 3 x 2 texture, so the loader has to tell gzipped data
        // from a bare PNG by itself.
        ParticleSystemQuad* ps = ParticleSystemQuad::create(dir / k.name);
        ASSERT_NE(ps, nullptr) << k.name;
        ASSERT_NE(ps->getTexture(), nullptr) << k.name;
        EXPECT_EQ(ps->getTexture()->getPixelsWide(), 3) << k.name;
        EXPECT_EQ(ps->getTexture()->getPixelsHigh(), 2) << k.name;
        EXPECT_EQ(ps->getPosition(), Vec2(20, 30));  // the source position
    }
}

TEST_F(ParticleSystemTest, TextureFileBesideTheDescriptionAndSetTextureReplacesIt) {
    auto* image = new Image();
    std::vector<unsigned char> px(4 * 4 * 4, 255);
    ASSERT_TRUE(image->initWithRawData(px.data(), 4, 4));
    ASSERT_TRUE(image->saveToFile(dir / "dot4.png", false));
    image->release();
    // The description gives only a bare file name, so the picture must be looked for in the folder
    // of the description.
    write("f.plist", plist(stillRed(), {{"textureFileName", "dot4.png"}}));
    ParticleSystemQuad* ps = ParticleSystemQuad::create(dir / "f.plist");
    ASSERT_NE(ps, nullptr);
    ASSERT_NE(ps->getTexture(), nullptr);
    EXPECT_EQ(ps->getTexture()->getPixelsWide(), 4);
    // Premultiplied file picture: the description's blend stays (ONE, ONE_MINUS_SRC_ALPHA).
    EXPECT_EQ(ps->getEffectiveBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);

    Texture2D* other = solidTexture(Color4B(0, 0, 255, 255), 8, 8);
    ps->setTexture(other);
    EXPECT_EQ(ps->getTexture(), other);
    // The rectangle has to follow the new 8 x 8 texture; one left over from the 4 x 4 picture
    // would show only a part of it.
    EXPECT_EQ(ps->getTextureRect(), Rect(0, 0, 8, 8));
}

TEST_F(ParticleSystemTest, BrokenDescriptionsGiveNullAndALogLine) {
    write("notxml.plist", "this is not a property list");
    write("array.plist", "<?xml version=\"1.0\"?><plist><array><real>1</real></array></plist>");
    // A well-formed dictionary that has none of the keys in stillRed, so it gets past the parser
    // and must be refused for its content.
    write("nokeys.plist", plist({{"speed", "3"}}, {}));
    write("badpng.plist", plist(stillRed(), {{"textureImageData", base64({1, 2, 3, 4, 5})}}));
    for (const char* name : {"missing.plist", "notxml.plist", "array.plist", "nokeys.plist"}) {
        // A new recorder for each name, so that a line logged for an earlier file cannot satisfy
        // this check.
        iotest::LogRecorder logs;
        EXPECT_EQ(ParticleSystemQuad::create(dir / name), nullptr) << name;
        EXPECT_TRUE(logs.has("ParticleSystem")) << name;
    }
    // A broken embedded picture leaves a working system without a texture, and says so.
    iotest::LogRecorder logs;
    ParticleSystemQuad* ps = ParticleSystemQuad::create(dir / "badpng.plist");
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->getTexture(), nullptr);
    EXPECT_TRUE(logs.has("cannot be decoded"));
    // A full second at one particle a second, so that one is due before the visit below.
    ps->update(1.0f);
    ps->visit(renderer(), Mat4(), 0);  // nothing to draw with, and no crash
    renderer()->render();
}

TEST_F(ParticleSystemTest, AllParticlesGoOutInOneDrawCall) {
    auto keys = stillRed();
    keys["maxParticles"] = "500";
    keys["particleLifespan"] = "5";
    keys["emissionRate"] = "250";  // full after 2 s, the first dies after 5
    keys["sourcePositionVariancex"] = "30";
    keys["sourcePositionVariancey"] = "30";
    // plist runs twice here, once for the pointer and once for the length. The maps are sorted, so
    // both texts are identical, and both temporaries live until create returns.
    ParticleSystemQuad* ps = ParticleSystemQuad::create(
        FileUtils::getValueMapFromData(plist(keys, {}).data(), plist(keys, {}).size(), "t"));
    ASSERT_NE(ps, nullptr);
    ps->setTexture(solidTexture(Color4B(255, 255, 255, 255)));
    ps->setPosition(32, 32);  // every particle on the frame: none is left out as unseen
    // 200 frames are 3.33 s: past the 2 s needed to reach 500 particles and short of the 5 s at
    // which the first one dies.
    for (int i = 0; i < 200; ++i)
        ps->update(1.0f / 60);
    ASSERT_EQ(ps->getParticleCount(), 500u);
    renderer()->clear();
    ps->visit(renderer(), Mat4(), 0);
    renderer()->render();
    EXPECT_EQ(renderer()->getDrawCalls(), 1u);
    // Four vertices for each of the 500 particles.
    EXPECT_EQ(renderer()->getDrawnVertices(), 2000u);

    // Hidden, it keeps simulating but draws nothing.
    ps->setVisible(false);
    size_t before = ps->getParticleCount();
    // Without the reset the count would still be 500 after another half second. Starting afresh,
    // 30 frames at 250 a second give about 125, which lies between the two bounds below.
    ps->resetSystem();
    for (int i = 0; i < 30; ++i)
        ps->update(1.0f / 60);
    EXPECT_GT(ps->getParticleCount(), 0u);
    EXPECT_LT(ps->getParticleCount(), before);
    renderer()->clear();
    ps->visit(renderer(), Mat4(), 0);
    renderer()->render();
    EXPECT_EQ(renderer()->getDrawCalls(), 0u);
}

// Runs on a Harness instead of the fixture's view, so that the scene is stepped and drawn as a
// whole. A FREE particle must stay where it was born when the emitter moves, and a GROUPED one
// must move along.
TEST(ParticleSystemDraw, ParticlesDrawTheirColourWhereTheyAreAndFreeOnesStayPut) {
    struct Case {
        ParticleSystem::PositionType type;
        bool staysInWorld;
    };
    for (Case k : {Case{ParticleSystem::PositionType::FREE, true},
                   Case{ParticleSystem::PositionType::GROUPED, false}}) {
        lace::test::Harness::Config config;
        // Frame and design size are equal, so one scene unit is one pixel and positions can be
        // used as pixel coordinates.
        config.width = config.height = 64;
        config.design = Size(64, 64);
        lace::test::Harness h(config);
        ASSERT_TRUE(h.isReady());
        auto keys = stillRed();
        std::string text = plist(keys, {});
        ParticleSystemQuad* ps = ParticleSystemQuad::create(
            FileUtils::getValueMapFromData(text.data(), text.size(), "still red"));
        ASSERT_NE(ps, nullptr);
        RefPtr<Image> white =
            lace::test::makeImage(4, 4, [](int, int) { return Color4B(255, 255, 255, 255); });
        ps->setTexture(Texture2D::createWithImage(white.get()));
        ps->setPositionType(k.type);
        ps->setPosition(20, 30);
        Scene* scene = Scene::create();
        scene->addChild(ps);
        h.runScene(scene);
        // One a second: the first is born in the 60th frame.
        for (int i = 0; i < 120 && ps->getParticleCount() == 0; ++i)
            h.step();
        ASSERT_EQ(ps->getParticleCount(), 1u);
        ps->setPosition(44, 30);  // the emitter moves on after the birth
        RefPtr<Image> shot = h.screenshot();
        auto pixel = [&](int x, int y) {
            // Scene y runs upwards while row 0 of the picture is the top: y = 30 is row 33.
            const unsigned char* p = shot->getData() + ((63 - y) * shot->getWidth() + x) * 4;
            return Color4B(p[0], p[1], p[2], p[3]);
        };
        const int born = 20, moved = 44;
        // The two places are 24 units apart, three times the particle's size, so a particle at one
        // cannot touch the pixel checked at the other.
        int at = k.staysInWorld ? born : moved, notAt = k.staysInWorld ? moved : born;
        EXPECT_EQ(pixel(at, 30), Color4B(255, 0, 0, 255));
        // Near the upper right corner of the square, which reaches 4 units from its centre, to y =
        // 34.
        EXPECT_EQ(pixel(at + 3, 33), Color4B(255, 0, 0, 255));
        EXPECT_EQ(pixel(at + 5, 30), Color4B(0, 0, 0, 255));  // size 8: 4 each side
        EXPECT_EQ(pixel(notAt, 30), Color4B(0, 0, 0, 255));
    }
}

TEST_F(ParticleSystemTest, FinishedSystemRemovesItselfWhenAsked) {
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    auto keys = stillRed();
    // Emission ends at 0.5 s and the last particle dies at most 0.25 s later, so both systems are
    // finished by 0.75 s.
    keys["duration"] = "0.5";
    keys["particleLifespan"] = "0.25";
    keys["maxParticles"] = "5";
    struct Case {
        bool autoRemove;
    };
    std::vector<ParticleSystem*> systems;
    for (Case k : {Case{true}, Case{false}}) {
        ParticleSystemQuad* ps = ParticleSystemQuad::create(
            FileUtils::getValueMapFromData(plist(keys, {}).data(), plist(keys, {}).size(), "t"));
        ASSERT_NE(ps, nullptr);
        ps->setAutoRemoveOnFinish(k.autoRemove);
        scene->addChild(ps);
        systems.push_back(ps);
    }
    // 20 frames are 0.33 s, still inside the duration. At 5 / 0.25 = 20 particles a second,
    // several have been born by then.
    for (int i = 0; i < 20; ++i)
        director->stepFrame(1.0f / 60, false);
    EXPECT_TRUE(systems[0]->isActive());
    EXPECT_GT(systems[0]->getParticleCount(), 0u);
    for (int i = 0; i < 40; ++i)
        director->stepFrame(1.0f / 60, false);  // 1 s in all
    // Only the system that was not asked to remove itself is left. The scene no longer holds
    // systems[0], so its pointer must not be used from here on.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_FALSE(systems[1]->isActive());
    systems[1]->resetSystem();
    EXPECT_TRUE(systems[1]->isActive());
    // Lets go of the scene while the fixture's view is still open, as TearDown closes it
    // afterwards.
    director->reset();
}
