#include "io_test_util.h"
#include "render_fixture.h"

using namespace rendertest;

namespace {

struct FitCase {
    int frameW, frameH;
    float designW, designH;
    float scale;
    Size visible;
    Vec2 origin;
};

class GLViewFit : public RenderTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(GLViewFit, NoBorderCoversTheFrameCentred) {
    const FitCase& c = GetParam();
    openView(c.frameW, c.frameH, c.designW, c.designH);
    EXPECT_EQ(view->getFrameSize(), Size(c.frameW, c.frameH));
    EXPECT_EQ(view->getDesignResolutionSize(), Size(c.designW, c.designH));
    EXPECT_NEAR(view->getScale(), c.scale, 1e-4);
    EXPECT_NEAR(view->getVisibleSize().width, c.visible.width, 1e-2);
    EXPECT_NEAR(view->getVisibleSize().height, c.visible.height, 1e-2);
    EXPECT_NEAR(view->getVisibleOrigin().x, c.origin.x, 1e-2);
    EXPECT_NEAR(view->getVisibleOrigin().y, c.origin.y, 1e-2);
    // The frame's corners: top left is the visible origin plus the visible height.
    Vec2 topLeft = view->screenToScene(Vec2(0, 0));
    Vec2 bottomRight = view->screenToScene(Vec2(c.frameW, c.frameH));
    EXPECT_NEAR(topLeft.x, c.origin.x, 1e-2);
    EXPECT_NEAR(topLeft.y, c.origin.y + c.visible.height, 1e-2);
    EXPECT_NEAR(bottomRight.x, c.origin.x + c.visible.width, 1e-2);
    EXPECT_NEAR(bottomRight.y, c.origin.y, 1e-2);
}

const float kTall = 1024.0f * 4 / 3;  // the real design height for 9:16 and square frames

INSTANTIATE_TEST_SUITE_P(
    Frames, GLViewFit,
    ::testing::Values(FitCase{1536, 2048, 768, 1024, 2.0f, Size(768, 1024), Vec2(0, 0)},
                      FitCase{1080, 1920, 1024, kTall, 1.40625f, Size(768, kTall), Vec2(128, 0)},
                      FitCase{1024, 1024, 1024, kTall, 1.0f, Size(1024, 1024),
                              Vec2(0, (kTall - 1024) / 2)},
                      FitCase{1080, 1920, 768, 1024, 1.875f, Size(576, 1024), Vec2(96, 0)},
                      FitCase{300, 200, 768, 1024, 0.390625f, Size(768, 512), Vec2(0, 256)}));

// A point the script names in screen pixels lands where the renderer draws that scene point.
TEST_F(RenderTest, ScreenToSceneMatchesWhereThingsAreDrawn) {
    struct Case {
        int frameW, frameH;
        float designW, designH;
    } cases[] = {{90, 160, 48, 64}, {160, 90, 48, 64}, {60, 80, 30, 40}};
    for (const auto& c : cases) {
        openView(c.frameW, c.frameH, c.designW, c.designH);
        for (Vec2 pixel : {Vec2(5.5f, 7.5f), Vec2(c.frameW - 3.5f, 2.5f),
                           Vec2(c.frameW / 2.0f + 0.5f, c.frameH - 1.5f)}) {
            Vec2 scene = view->screenToScene(pixel);
            // A dot one pixel wide around the scene point.
            float unit = 1.0f / view->getScale();
            LayerColor* dot = LayerColor::create(Color4B(255, 255, 255, 255), unit, unit);
            dot->setPosition(scene - Vec2(unit / 2, unit / 2));
            renderer()->clear(Color4F(0, 0, 0, 1));
            drawNow(dot);
            EXPECT_EQ(framePixel(static_cast<int>(pixel.x), static_cast<int>(pixel.y)).r, 255)
                << c.frameW << "x" << c.frameH << " at " << pixel.x << "," << pixel.y;
        }
    }
}

TEST_F(RenderTest, FrameReadsBackUprightAndTheViewEnds) {
    LayerColor* top = LayerColor::create(Color4B(255, 0, 0, 255), 64, 4);
    top->setPosition(0, 60);
    renderer()->clear(Color4F(0, 0, 0, 1));
    drawNow(top);
    auto* image = new Image();
    ASSERT_TRUE(view->readFramePixels(image));
    EXPECT_EQ(image->getWidth(), 64);
    EXPECT_EQ(image->getData()[0], 255);            // row 0 is the top
    EXPECT_EQ(image->getData()[(63 * 64) * 4], 0);  // the bottom row is black
    view->present();
    view->end();
    EXPECT_FALSE(view->isOpen());
    EXPECT_EQ(GLView::getCurrent(), nullptr);
    EXPECT_FALSE(view->readFramePixels(image));
    image->release();
    // Drawing after the end is dropped quietly.
    LayerColor::create(Color4B(1, 1, 1, 1))->visit(renderer(), Mat4(), 0);
    renderer()->render();
}

TEST(GLViewHeadlessCreate, BadSizeIsRefused) {
    EXPECT_EQ(GLViewHeadless::create(0, 100), nullptr);
    EXPECT_EQ(GLViewHeadless::create(100, -1), nullptr);
}

// A view decides its depth and stencil, and the headless one its EGL display, from these lists:
// a name inside a longer one must not count.
TEST(GLExtensionList, HoldsOnlyWholeNames) {
    const struct {
        const char* list;
        bool held;
    } cases[] = {
        {nullptr, false},
        {"", false},
        {"GL_OES_packed_depth_stencil", true},
        {"GL_OES_rgb8_rgba8 GL_OES_packed_depth_stencil GL_OES_texture_npot", true},
        {"GL_OES_packed_depth_stencil_more", false},
        {"XGL_OES_packed_depth_stencil", false},
        {"GL_OES_packed", false},
        {"GL_OES_packed_depth_stencilX GL_OES_packed_depth_stencil", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gl::hasExtension(c.list, "GL_OES_packed_depth_stencil"), c.held)
            << (c.list ? c.list : "(no list)");
}

}  // namespace

namespace {

TEST(GLViewHeadlessCreate, FramesAndRenderTexturesBeyondTheGLLimitsAreRefused) {
    iotest::LogRecorder logs;
    EXPECT_EQ(GLViewHeadless::create(100000, 100000), nullptr);
    EXPECT_TRUE(logs.has("GLViewHeadless"));
    GLViewHeadless* view = GLViewHeadless::create(16, 16);
    ASSERT_NE(view, nullptr);
    view->retain();
    EXPECT_EQ(RenderTexture::create(100000, 8), nullptr);
    EXPECT_TRUE(logs.has("largest texture"));
    // A fresh render texture is transparent black.
    RenderTexture* rt = RenderTexture::create(300, 200);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->readPixel(150, 100), Color4B(0, 0, 0, 0));
    AutoreleasePool::getInstance().clear();
    view->end();
    view->release();
}

}  // namespace

namespace {

// Where surfaceless contexts are missing, the context is current on a small pbuffer and the
// offscreen framebuffer is still the screen.
TEST(GLViewHeadlessCreate, PbufferFallbackDrawsTheSame) {
    for (bool pbuffer : {false, true}) {
        GLViewHeadless::setUsePbuffer(pbuffer);
        GLViewHeadless* view = GLViewHeadless::create(32, 24);
        GLViewHeadless::setUsePbuffer(false);
        ASSERT_NE(view, nullptr);
        view->retain();
        EXPECT_EQ(view->usesPbuffer(), pbuffer);
        view->setDesignResolutionSize(32, 24, ResolutionPolicy::NO_BORDER);
        Renderer::getInstance()->clear(Color4F(0, 0, 0, 1));
        LayerColor* half = LayerColor::create(Color4B(0, 255, 0, 255), 16, 24);
        half->visit(Renderer::getInstance(), Mat4(), 0);
        Renderer::getInstance()->render();
        auto* image = new Image();
        ASSERT_TRUE(view->readFramePixels(image));
        EXPECT_EQ(image->getWidth(), 32);
        EXPECT_EQ(image->getData()[(5 * 32 + 3) * 4 + 1], 255) << pbuffer;  // left half green
        EXPECT_EQ(image->getData()[(5 * 32 + 20) * 4 + 1], 0) << pbuffer;   // right half not
        image->release();
        AutoreleasePool::getInstance().clear();
        view->end();
        view->release();
    }
}

}  // namespace
