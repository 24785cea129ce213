#include <filesystem>
#include <functional>

#include "io_test_util.h"
#include "render_fixture.h"

using namespace rendertest;

namespace {

// Pictures on disk under a resource root with one search path.
class TextureCacheTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        std::filesystem::create_directories(dir / "images");
        for (const char* name : {"images/a.png", "images/b.png", "images/c.png"}) {
            auto* image = new Image();
            std::vector<unsigned char> px = testPattern(6, 5);
            ASSERT_TRUE(image->initWithRawData(px.data(), 6, 5, true));
            ASSERT_TRUE(image->saveToFile(dir / name, false));
            image->release();
        }
        iotest::writeText(dir / "images/broken.png", "not a picture");
        FileUtils::getInstance()->setResourceRoot(dir.path());
        FileUtils::getInstance()->setSearchPaths({"images"});
    }
    void TearDown() override {
        RenderTest::TearDown();
        FileUtils::getInstance()->reset();
    }
    static TextureCache* cache() { return TextureCache::getInstance(); }

    iotest::ScratchDir dir;
};

TEST_F(TextureCacheTest, AddImageDecodesOnceAndFindsByNameOrPath) {
    Texture2D* a = cache()->addImage("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache()->addImage("a.png"), a);
    EXPECT_EQ(cache()->addImage(dir / "images/a.png"), a);  // the same file by its full path
    EXPECT_EQ(cache()->getTextureForKey("a.png"), a);
    EXPECT_EQ(cache()->getTextureForKey(dir / "images/a.png"), a);
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    EXPECT_EQ(a->getFilePath(), "a.png");
    EXPECT_TRUE(a->hasPremultipliedAlpha());
    EXPECT_EQ(a->getPixelsWide(), 6);
    EXPECT_EQ(a->getPixelsHigh(), 5);
    EXPECT_EQ(cache()->getTextureForKey("b.png"), nullptr);
}

TEST_F(TextureCacheTest, MissingOrBrokenPicturesGiveNullAndALogLine) {
    iotest::LogRecorder logs;
    struct Case {
        const char* name;
        const char* line;
    } cases[] = {{"nothere.png", "nothere.png"}, {"broken.png", "broken.png"}, {"", "empty"}};
    for (const auto& c : cases) {
        EXPECT_EQ(cache()->addImage(c.name), nullptr) << c.name;
        EXPECT_TRUE(logs.has(c.line)) << c.name;
        EXPECT_EQ(Sprite::create(c.name), nullptr) << c.name;
    }
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

// A picture loaded past the cache: not held by the cache, named as given, gone with its last
// user, and decoded once while it lives (a second user shares it, the cache takes it over);
// the same failures and log lines as an image decode.
TEST_F(TextureCacheTest, PicturesLoadedPastTheCacheAreDecodedOnceWhileTheyLive) {
    const long before = getGLResourceCounts().textures;
    const unsigned long decodes = TextureCache::getDecodeCount();
    RefPtr<Texture2D> a = Texture2D::createWithImageFile("a.png");
    RefPtr<Texture2D> again = Texture2D::createWithImageFile("a.png");
    ASSERT_TRUE(a && again);
    EXPECT_EQ(a.get(), again.get());
    EXPECT_EQ(TextureCache::getDecodeCount(), decodes + 1);
    EXPECT_EQ(a->getFilePath(), "a.png");
    EXPECT_TRUE(a->hasPremultipliedAlpha());
    EXPECT_EQ(a->getPixelsWide(), 6);
    EXPECT_EQ(cache()->getTextureCount(), 0u);
    RefPtr<Image> image = Image::createWithImageFile("b.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 6);
    EXPECT_EQ(image->getFilePath(), "b.png");
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(a->getReferenceCount(), 2u);
    EXPECT_EQ(image->getReferenceCount(), 1u);
    EXPECT_EQ(getGLResourceCounts().textures, before + 1);
    a.reset();
    again.reset();
    EXPECT_EQ(getGLResourceCounts().textures, before);
    // Gone with its users: the next one is decoded anew.
    RefPtr<Texture2D> later = Texture2D::createWithImageFile("a.png");
    EXPECT_EQ(TextureCache::getDecodeCount(), decodes + 2);

    // The cache takes over a one-off texture that is alive, and one-offs share a cached one.
    RefPtr<Texture2D> oneOff = Texture2D::createWithImageFile("c.png");
    EXPECT_EQ(cache()->addImage("c.png"), oneOff.get());
    Texture2D* cached = cache()->addImage("b.png");
    EXPECT_EQ(Texture2D::createWithImageFile("b.png"), cached);
    EXPECT_EQ(TextureCache::getDecodeCount(), decodes + 4);
    // Under another name it is decoded again: the name is what its sprites report.
    RefPtr<Texture2D> byPath = Texture2D::createWithImageFile(dir / "images/b.png");
    EXPECT_NE(byPath.get(), cached);
    EXPECT_EQ(byPath->getFilePath(), dir / "images/b.png");

    iotest::LogRecorder logs;
    for (const char* name : {"nothere.png", "broken.png"}) {
        EXPECT_EQ(Texture2D::createWithImageFile(name), nullptr) << name;
        EXPECT_EQ(Image::createWithImageFile(name), nullptr) << name;
        EXPECT_TRUE(logs.hasAll({"Image: cannot", name})) << name;
    }
    EXPECT_EQ(cache()->getTextureCount(), 2u);
}

// A picture file written anew (renamed over the old one, as the game saves) is decoded
// again, for the one-off users and for the cache's take-over; the old texture stays with
// the sprites that have it.
TEST_F(TextureCacheTest, AChangedFileIsDecodedAgain) {
    RefPtr<Texture2D> old = Texture2D::createWithImageFile("a.png");
    ASSERT_TRUE(old);
    auto* image = new Image();
    std::vector<unsigned char> px = testPattern(7, 5);
    ASSERT_TRUE(image->initWithRawData(px.data(), 7, 5, true));
    ASSERT_TRUE(image->saveToFile(dir / "images/a.png", false));
    image->release();
    RefPtr<Texture2D> fresh = Texture2D::createWithImageFile("a.png");
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh.get(), old.get());
    EXPECT_EQ(fresh->getPixelsWide(), 7);
    EXPECT_EQ(old->getPixelsWide(), 6);
    EXPECT_EQ(cache()->addImage("a.png"), fresh.get());
}

// A texture read back gives the bytes it was made from, rows from the picture's top.
TEST_F(TextureCacheTest, ATextureReadsBackTheBytesItWasMadeFrom) {
    std::vector<unsigned char> px = testPattern(6, 5);
    Texture2D* t = makeTexture(px, 6, 5, true);
    RefPtr<Image> back = adopt(t->newImage());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->hasPremultipliedAlpha());
    ASSERT_EQ(back->getDataLen(), px.size());
    EXPECT_TRUE(std::equal(px.begin(), px.end(), back->getData()));
}

TEST_F(TextureCacheTest, RemoveUnusedFreesOnlyWhatNoOneElseHolds) {
    long before = getGLResourceCounts().textures;
    Sprite* user = Sprite::create("a.png");
    user->retain();
    ASSERT_NE(cache()->addImage("b.png"), nullptr);
    Texture2D* keptByHand = cache()->addImage("c.png");
    keptByHand->retain();
    // A texture made outside the cache: only its sprite holds it.
    Texture2D* outside = solidTexture(Color4B(1, 2, 3, 4));
    Sprite* outsideUser = Sprite::createWithTexture(outside);
    outsideUser->retain();
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(getGLResourceCounts().textures, before + 4);

    cache()->removeUnusedTextures();
    EXPECT_NE(cache()->getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(cache()->getTextureForKey("b.png"), nullptr);
    EXPECT_NE(cache()->getTextureForKey("c.png"), nullptr);
    EXPECT_EQ(getGLResourceCounts().textures, before + 3);

    outsideUser->release();  // its last user: the texture dies with it
    EXPECT_EQ(getGLResourceCounts().textures, before + 2);
    user->release();
    keptByHand->release();
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureCount(), 0u);
    EXPECT_EQ(getGLResourceCounts().textures, before);
}

TEST_F(TextureCacheTest, RemoveByTextureOrKeyAndImagesUnderKeys) {
    Texture2D* a = cache()->addImage("a.png");
    a->retain();
    cache()->removeTexture(a);
    EXPECT_EQ(cache()->getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(a->getReferenceCount(), 1u);  // still ours
    a->release();

    ASSERT_NE(cache()->addImage("b.png"), nullptr);
    cache()->removeTextureForKey("b.png");
    EXPECT_EQ(cache()->getTextureForKey("b.png"), nullptr);
    cache()->removeTextureForKey("never.png");  // nothing there: no harm

    auto* image = new Image();
    std::vector<unsigned char> px = testPattern(3, 3);
    ASSERT_TRUE(image->initWithRawData(px.data(), 3, 3, false));
    Texture2D* keyed = cache()->addImage(image, "womanCache");
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(cache()->addImage(image, "womanCache"), keyed);
    EXPECT_EQ(cache()->getTextureForKey("womanCache"), keyed);
    EXPECT_FALSE(keyed->hasPremultipliedAlpha());
    EXPECT_EQ(keyed->getFilePath(), "");
    image->release();
    cache()->removeTextureForKey("womanCache");
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, SpritesReportThePictureTheirFrameWasMadeFrom) {
    Sprite* s = Sprite::create("a.png");
    ASSERT_NE(s, nullptr);
    NodeDescription d;
    s->describe(d);
    EXPECT_EQ(d.get("picture").asString(), "a.png");

    // Another frame: position and z-order stay, the picture follows the frame.
    Node* parent = Node::create();
    parent->addChild(s, 3);
    s->setPosition(11, 12);
    s->setSpriteFrame(SpriteFrame::create("b.png", Rect(1, 1, 3, 2)));
    EXPECT_EQ(s->getPosition(), Vec2(11, 12));
    EXPECT_EQ(s->getLocalZOrder(), 3);
    EXPECT_EQ(s->getContentSize(), Size(3, 2));
    NodeDescription d2;
    s->describe(d2);
    EXPECT_EQ(d2.get("picture").asString(), "b.png");

    // Textures made in memory have no picture name.
    Sprite* mem = Sprite::createWithTexture(solidTexture(Color4B(9, 9, 9, 9)));
    NodeDescription d3;
    mem->describe(d3);
    EXPECT_EQ(d3.get("picture").asString(), "");
    EXPECT_EQ(d3.get("class").asString(), "Sprite");

    // A picture decoded by hand keeps its file name through the texture.
    auto* image = new Image();
    ASSERT_TRUE(image->initWithImageFile("c.png"));
    Sprite* byHand = Sprite::createWithTexture(Texture2D::createWithImage(image));
    image->release();
    NodeDescription d4;
    byHand->describe(d4);
    EXPECT_EQ(d4.get("picture").asString(), "c.png");
}

}  // namespace

// The texture memory alive is counted as textures are made, remade and let go: four bytes a
// texel, render textures' targets too (what the trace's frame rows report per screen).
TEST_F(TextureCacheTest, TheTextureMemoryAliveIsCountedFourBytesATexel) {
    const long long before = getGLResourceCounts().textureBytes;
    RefPtr<Texture2D> t = adopt(new Texture2D());
    ASSERT_TRUE(t->initWithData(nullptr, 10, 20, false));
    EXPECT_EQ(getGLResourceCounts().textureBytes, before + 800);
    ASSERT_TRUE(t->initWithData(nullptr, 4, 4, false));  // made anew: the old texels go
    EXPECT_EQ(getGLResourceCounts().textureBytes, before + 64);
    {
        RefPtr<RenderTexture> target(RenderTexture::create(30, 10));
        ASSERT_TRUE(target);
        EXPECT_EQ(getGLResourceCounts().textureBytes, before + 64 + 1200);
    }
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(getGLResourceCounts().textureBytes, before + 64);
    t.reset();
    EXPECT_EQ(getGLResourceCounts().textureBytes, before);
}

namespace {

// The pack's list of pixel scales: each picture it names decodes at its scale, however the
// game names it (through a search path or by its folder); a list that names a missing file,
// or gives no number above 0, leaves that entry out and says so; without a list every
// picture is one texel a unit.
TEST_F(TextureCacheTest, ThePixelScalesOfAPackFollowEachPictureItNames) {
    iotest::writeText(dir / "scales.plist",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                      "<key>images/a.png</key><real>2</real>"
                      "<key>images/b.png</key><string>two</string>"
                      "<key>images/c.png</key><real>-1.5</real>"
                      "<key>images/gone.png</key><real>2</real>"
                      "</dict></plist>\n");
    iotest::LogRecorder logs;
    ASSERT_TRUE(cache()->loadPixelScales("scales.plist"));
    for (const char* left : {"\"images/b.png\" no pixel scale", "\"images/c.png\" no pixel scale",
                             "\"images/gone.png\", which is not there"})
        EXPECT_TRUE(logs.has(left)) << left << "\n" << logs.joined();
    struct Case {
        const char* name;
        std::function<Texture2D*()> make;
        double scale;
    } cases[] = {
        {"a.png through the cache", [] { return cache()->addImage("a.png"); }, 2},
        {"a.png past the cache", [] { return Texture2D::createWithImageFile("a.png"); }, 2},
        {"a.png by its folder",
         [] { return Texture2D::createWithImageFile("images/a.png"); }, 2},
        {"b.png, a scale that is no number", [] { return cache()->addImage("b.png"); }, 1},
        {"c.png, a scale below 0", [] { return cache()->addImage("c.png"); }, 1},
    };
    for (const auto& c : cases) {
        Texture2D* t = c.make();
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->getPixelScale(), c.scale) << c.name;
        EXPECT_EQ(t->getContentSize(), Size(6 / c.scale, 5 / c.scale)) << c.name;
        EXPECT_EQ(t->getPixelsWide(), 6) << c.name;
    }
    cache()->removeAllTextures();
    AutoreleasePool::getInstance().clear();
    // Another pack without a list: what the last one said is forgotten.
    EXPECT_FALSE(cache()->loadPixelScales("none.plist"));
    EXPECT_TRUE(logs.has("no pixel scales in \"none.plist\""));
    Texture2D* a = cache()->addImage("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPixelScale(), 1);
    EXPECT_EQ(Sprite::createWithTexture(a)->getContentSize(), Size(6, 5));
    cache()->removeAllTextures();
    AutoreleasePool::getInstance().clear();
    // A pack that holds its own list at its root needs no asking: a new root is read anew.
    iotest::ScratchDir other;
    std::filesystem::create_directories(other / "images");
    std::filesystem::copy_file(dir / "images/a.png", other / "images/a.png");
    iotest::writeText(other / TextureCache::kPixelScales,
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                      "<key>images/a.png</key><real>0.5</real></dict></plist>\n");
    FileUtils::getInstance()->setResourceRoot(other.path());
    Texture2D* own = cache()->addImage("a.png");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getContentSize(), Size(12, 10));
}

}  // namespace
