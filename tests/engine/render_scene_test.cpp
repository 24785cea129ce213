// The drawables through the real frame: the director's clear, visit and render on a
// headless view at a phone's scale, read back as the `shot` command reads it.
#include "render_fixture.h"
#include "support/Harness.h"

using lace::test::Harness;
using namespace rendertest;

namespace {

TEST(RenderScene, AFrameDrawsLayersSpritesAndRenderTexturesWhereTheSceneSaysAt1080x1920) {
    Harness::Config config;
    config.design = Size(768, 1024);
    Harness h(config);
    ASSERT_TRUE(h.isReady());
    GLView* view = h.getView();
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 80, 255)));
    Sprite* red = Sprite::createWithTexture(solidTexture(Color4B(255, 0, 0, 255), 40, 40));
    red->setPosition(300, 500);
    scene->addChild(red, 2);
    Sprite* green = Sprite::createWithTexture(solidTexture(Color4B(0, 255, 0, 255), 40, 40));
    green->setPosition(320, 500);  // arrives later but lies behind
    scene->addChild(green, 1);
    RenderTexture* canvas = RenderTexture::create(20, 10);
    canvas->clear(1, 1, 1, 1);
    canvas->setPosition(500, 700);
    scene->addChild(canvas);
    h.runScene(scene);
    h.step(1);

    RefPtr<Image> shot = h.screenshot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->getWidth(), 1080);
    auto at = [&](float sx, float sy) {
        // Scene to screen pixels, the inverse of the script's conversion.
        Vec2 o = view->getVisibleOrigin();
        float s = view->getScale();
        int x = static_cast<int>((sx - o.x) * s), y = static_cast<int>(1920 - (sy - o.y) * s);
        const unsigned char* p = shot->getData() + (y * shot->getWidth() + x) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_TRUE(sameColor(at(290, 500), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(sameColor(at(315, 505), Color4B(255, 0, 0, 255)));  // red in front
    EXPECT_TRUE(sameColor(at(335, 500), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(sameColor(at(500, 700), Color4B(255, 255, 255, 255)));
    EXPECT_TRUE(sameColor(at(512, 700), Color4B(0, 0, 80, 255)));  // the canvas is 20 wide
    EXPECT_TRUE(sameColor(at(200, 200), Color4B(0, 0, 80, 255)));
    // Three sprites and a layer of three textures and two programs: four draw calls.
    EXPECT_EQ(Director::getInstance()->getRenderer()->getDrawCalls(), 4u);
}

}  // namespace

namespace {

// A host's backdrop shows where the scene draws nothing, under whatever scene runs; its
// texture's texels change in place (a camera's live picture); a reset takes it away.
TEST(RenderScene, TheBackdropShowsBehindEverySceneAndItsTexelsChangeInPlace) {
    Harness::Config config;
    config.width = 216;
    config.height = 384;
    config.design = Size(216, 384);
    Harness h(config);
    ASSERT_TRUE(h.isReady());
    Texture2D* texture = solidTexture(Color4B(200, 0, 0, 255), 4, 4);
    Sprite* backdrop = Sprite::createWithTexture(texture);
    const Size design = Director::getInstance()->getOpenGLView()->getDesignResolutionSize();
    backdrop->setPosition(design.width / 2, design.height / 2);
    backdrop->setScale(design.height);  // covers the frame
    Director::getInstance()->setBackdrop(backdrop);
    Scene* scene = Scene::create();
    LayerColor* left = LayerColor::create(Color4B(0, 0, 200, 255), design.width / 2, design.height);
    scene->addChild(left);
    h.runScene(scene);
    h.step(1);
    auto pixel = [&](int x, int y) {
        RefPtr<Image> shot = h.screenshot();
        const unsigned char* p = shot->getData() + (y * shot->getWidth() + x) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_TRUE(sameColor(pixel(20, 200), Color4B(0, 0, 200, 255)));  // the scene in front
    EXPECT_TRUE(sameColor(pixel(190, 200), Color4B(200, 0, 0, 255)));
    const uint32_t name = texture->getName();
    std::vector<unsigned char> green(4 * 4 * 4);
    for (size_t i = 0; i < green.size(); i += 4) {
        green[i + 1] = 180;
        green[i + 3] = 255;
    }
    ASSERT_TRUE(texture->updateWithData(green.data(), 4, 4));
    EXPECT_EQ(texture->getName(), name);
    EXPECT_FALSE(texture->updateWithData(green.data(), 2, 8));
    h.runScene(Scene::create());
    h.step(1);
    EXPECT_TRUE(sameColor(pixel(20, 200), Color4B(0, 180, 0, 255)));
    Director::getInstance()->reset();
    EXPECT_EQ(Director::getInstance()->getBackdrop(), nullptr);
}

}  // namespace
