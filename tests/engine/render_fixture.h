// A headless view for renderer tests, and pictures whose pixels catch alpha
// mistakes (alpha 1 to 254, dark pixels included).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "lace/lace.h"
#include "lace/view/GLViewHeadless.h"
#include "lace/scene/SceneSize.h"

namespace rendertest {

using namespace lace;

// Gives each test a 64 x 64 view whose design units are pixels. A test that needs another size
// calls openView again.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { openView(64, 64, 64, 64); }
    void TearDown() override { closeView(); }

    // Closes the view that is open first, so it can be called repeatedly within a test. It returns
    // void because ASSERT_NE needs that.
    void openView(int frameW, int frameH, float designW, float designH) {
        closeView();
        view = GLViewHeadless::create(frameW, frameH);
        ASSERT_NE(view, nullptr);
        // Holds the view through the pool clear in closeView, which comes before the calls to end
        // and release.
        view->retain();
        view->setDesignResolutionSize(designW, designH, ResolutionPolicy::NO_BORDER);
        setDefaultSceneSize(Size(designW, designH));
        // Taken last, so the counts already include what opening the view created.
        countsAtStart = getGLResourceCounts();
    }
    void closeView() {
        if (!view) return;
        // The order matters: queued drawing is finished while its textures exist, then cached and
        // autoreleased objects go while the view is still open, and only then does the view end.
        renderer()->render();
        TextureCache::getInstance()->removeAllTextures();
        AutoreleasePool::getInstance().clear();
        view->end();
        view->release();
        // Makes a second closeView do nothing, and lets openView start from a clean state.
        view = nullptr;
    }

    static Renderer* renderer() { return Renderer::getInstance(); }

    // The frame, row 0 at the top.
    Color4B framePixel(int x, int yFromTop) {
        auto* image = new Image();
        EXPECT_TRUE(view->readFramePixels(image));
        // Four bytes a pixel, row by row: in a frame 64 wide, pixel (5, 2) starts at byte (2 * 64
        // + 5) * 4 = 532.
        const unsigned char* p = image->getData() + (yFromTop * image->getWidth() + x) * 4;
        Color4B c(p[0], p[1], p[2], p[3]);
        image->release();
        return c;
    }

    // Draws node (a child-less tree is enough) into the screen now.
    static void drawNow(Node* node) {
        node->visit(renderer(), Mat4(), 0);
        renderer()->render();
    }

    GLViewHeadless* view = nullptr;
    GLResourceCounts countsAtStart;
};

// Premultiplied RGBA bytes (every channel <= alpha), alpha 1..254 cycling, many dark.
inline std::vector<unsigned char> testPattern(int w, int h) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    for (int i = 0; i < w * h; ++i) {
        // The remainder by a + 1 keeps each colour at or below alpha. Pixel 10 has alpha 1 + 370 %
        // 254 = 117, and so red 130 % 118 = 12, green 70 and blue 295 % 118 = 59.
        unsigned a = 1 + (i * 37) % 254;
        px[i * 4 + 0] = static_cast<unsigned char>((i * 13) % (a + 1));
        px[i * 4 + 1] = static_cast<unsigned char>((i % 3 == 0) ? 0 : (i * 7) % (a + 1));
        px[i * 4 + 2] = static_cast<unsigned char>((i * 29 + 5) % (a + 1));
        px[i * 4 + 3] = static_cast<unsigned char>(a);
    }
    return px;
}

// Autoreleased texture of raw bytes.
inline Texture2D* makeTexture(const std::vector<unsigned char>& px, int w, int h,
                              bool premultiplied) {
    auto* image = new Image();
    EXPECT_TRUE(image->initWithRawData(px.data(), w, h, premultiplied));
    Texture2D* t = Texture2D::createWithImage(image);
    image->release();
    return t;
}

// The colour is passed on as premultiplied, so no channel of c may exceed its alpha:
// half-transparent red is (128, 0, 0, 128).
inline Texture2D* solidTexture(const Color4B& c, int w = 4, int h = 4) {
    std::vector<unsigned char> px;
    for (int i = 0; i < w * h; ++i)
        px.insert(px.end(), {c.r, c.g, c.b, c.a});
    return makeTexture(px, w, h, true);
}

// The tolerance applies to each channel separately, alpha included. On failure the result carries
// both colours into the test's message.
inline ::testing::AssertionResult sameColor(const Color4B& a, const Color4B& b, int tolerance = 0) {
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    if (d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance &&
        d(a.a, b.a) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << int(a.r) << "," << int(a.g) << "," << int(a.b) << "," << int(a.a) << ") vs ("
           << int(b.r) << "," << int(b.g) << "," << int(b.b) << "," << int(b.a) << ")";
}

// The frame (or the render texture) drawn by f, read back.
inline RefPtr<Image> drawn(GLView* view, const std::function<void()>& f,
                           RenderTexture* into = nullptr) {
    RefPtr<Image> image = adopt(new Image());
    if (into) {
        into->beginWithClear(0.2f, 0.1f, 0.3f, 0.5f);
        f();
        into->end();
        // The render texture makes an image of its own, which replaces the empty one; view is not
        // used on this path.
        image = adopt(into->newImage());
    } else {
        Renderer::getInstance()->clear(Color4F(0.2f, 0.4f, 0.6f, 1));
        f();
        Renderer::getInstance()->render();
        EXPECT_TRUE(view->readFramePixels(image.get()));
    }
    return image;
}

inline size_t differingPixels(Image* a, Image* b) {
    // Missing pictures or unequal byte lengths give the largest count, so they can never pass for
    // a match of 0.
    if (!a || !b || a->getDataLen() != b->getDataLen()) return SIZE_MAX;
    size_t n = 0;
    for (size_t i = 0; i < a->getDataLen(); i += 4)
        if (std::memcmp(a->getData() + i, b->getData() + i, 4) != 0) ++n;
    return n;
}

}  // namespace rendertest
