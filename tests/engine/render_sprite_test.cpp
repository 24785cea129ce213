#include "render_fixture.h"

using namespace rendertest;

namespace {

// Three overlapping squares; z-order and arrival decide which shows where.
TEST_F(RenderTest, SpritesDrawInChildOrderWithTheirColours) {
    Node* root = Node::create();
    auto square = [&](const Color4B& c, float x, int z) {
        Sprite* s = Sprite::createWithTexture(solidTexture(c, 16, 16));
        s->setAnchorPoint(Vec2::ZERO);
        s->setPosition(x, 24);
        root->addChild(s, z);
        return s;
    };
    square(Color4B(255, 0, 0, 255), 8, 2);  // front-most despite arriving first
    square(Color4B(0, 255, 0, 255), 16, 1);
    square(Color4B(0, 0, 255, 255), 24, 1);  // same z as green, arrived later: over it
    renderer()->clear();
    drawNow(root);
    int row = 63 - 30;
    EXPECT_TRUE(sameColor(framePixel(10, row), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(sameColor(framePixel(20, row), Color4B(255, 0, 0, 255)));  // red over green
    EXPECT_TRUE(sameColor(framePixel(25, row), Color4B(0, 0, 255, 255)));  // blue over green
    EXPECT_TRUE(sameColor(framePixel(38, row), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(sameColor(framePixel(45, row), Color4B(0, 0, 0, 255)));
}

TEST_F(RenderTest, ColourAndOpacityTintPremultipliedAndStraightAlike) {
    struct Case {
        bool premultipliedTexture;
    } cases[] = {{true}, {false}};
    for (const auto& c : cases) {
        Texture2D* t = c.premultipliedTexture
                           ? solidTexture(Color4B(255, 255, 255, 255))
                           : makeTexture(std::vector<unsigned char>(4 * 16, 255), 4, 4, false);
        Sprite* s = Sprite::createWithTexture(t);
        s->setColor(Color3B(200, 100, 0));
        s->setOpacity(128);
        s->setPosition(32, 32);
        renderer()->clear(Color4F(0, 0, 1, 1));
        drawNow(s);
        // 50% of (200, 100, 0) over blue (the screen's alpha is not looked at).
        Color4B got = framePixel(32, 32);
        EXPECT_TRUE(sameColor(Color4B(got.r, got.g, got.b, 0), Color4B(100, 50, 127, 0), 2))
            << (c.premultipliedTexture ? "premultiplied" : "straight");
    }
}

TEST_F(RenderTest, FlipsRectsAndTheEmptySprite) {
    // A 2x1 picture: left red, right green.
    std::vector<unsigned char> px = {255, 0, 0, 255, 0, 255, 0, 255};
    Texture2D* t = makeTexture(px, 2, 1, true);
    t->setAliasTexParameters();
    Sprite* s = Sprite::createWithTexture(t);
    s->setScale(8);
    s->setPosition(32, 32);
    renderer()->clear();
    drawNow(s);
    EXPECT_TRUE(sameColor(framePixel(26, 31), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(sameColor(framePixel(38, 31), Color4B(0, 255, 0, 255)));
    s->setFlippedX(true);
    renderer()->clear();
    drawNow(s);
    EXPECT_TRUE(sameColor(framePixel(26, 31), Color4B(0, 255, 0, 255)));
    // Only the green half.
    s->setFlippedX(false);
    s->setTextureRect(Rect(1, 0, 1, 1));
    EXPECT_EQ(s->getContentSize(), Size(1, 1));
    renderer()->clear();
    drawNow(s);
    EXPECT_TRUE(sameColor(framePixel(30, 31), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(sameColor(framePixel(26, 31), Color4B(0, 0, 0, 255)));
    // A sprite without a texture queues nothing.
    Sprite* empty = Sprite::create();
    empty->visit(renderer(), Mat4(), 0);
    EXPECT_EQ(renderer()->getQueuedCommandCount(), 0u);
}

TEST_F(RenderTest, SetTextureKeepsRectBlendFollowsTheAlphaPolicy) {
    Sprite* s =
        Sprite::createWithTexture(solidTexture(Color4B(1, 1, 1, 255), 8, 8), Rect(0, 0, 4, 4));
    s->setPosition(5, 6);
    Texture2D* straight = makeTexture(std::vector<unsigned char>(4 * 64, 200), 8, 8, false);
    s->setTexture(straight);
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 4, 4));
    EXPECT_EQ(s->getPosition(), Vec2(5, 6));
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    s->setTexture(solidTexture(Color4B(1, 1, 1, 255)));
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    s->setBlendFunc(BlendFunc::DISABLE);  // chosen by hand: kept across textures
    s->setTexture(straight);
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::DISABLE);
    // An empty sprite given a texture shows all of it.
    Sprite* e = Sprite::create();
    e->setTexture(straight);
    EXPECT_EQ(e->getContentSize(), Size(8, 8));
}

TEST_F(RenderTest, LayerColorCoversTheDesignResolutionByDefault) {
    // Design 32x48 on a 64x64 frame: scale 2, so the canvas overflows left and right.
    openView(64, 64, 32, 48);
    LayerColor* layer = LayerColor::create(Color4B(0, 255, 0, 255));
    EXPECT_EQ(layer->getContentSize(), Size(32, 48));
    renderer()->clear(Color4F(1, 0, 0, 1));
    drawNow(layer);
    for (int x : {0, 63}) {
        for (int y : {0, 63})
            EXPECT_TRUE(sameColor(framePixel(x, y), Color4B(0, 255, 0, 255)));
    }
    // Translucent: drawn premultiplied over the screen.
    layer->setColor(Color3B(0, 0, 255));
    layer->setOpacity(51);
    renderer()->clear(Color4F(1, 0, 0, 1));
    drawNow(layer);
    EXPECT_TRUE(sameColor(framePixel(10, 10), Color4B(204, 0, 51, 255), 1));
}

}  // namespace
