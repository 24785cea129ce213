/*
 * Exercises a renderer that queues commands and submits them later, checking both its counters and
 * the pixels it leaves in the frame. A typical test clears, visits nodes (or adds quads directly)
 * to fill the queue, calls render(), and only then reads draw calls, vertices or colours. Clip
 * rectangles and uniform values matter at queue time, so the order of push, set and visit calls is
 * part of what is tested. Scene y grows upward while framePixel counts rows from the top, hence
 * the "63 - y" on a 64-pixel frame. Other tests cover failing shaders, counts of live GL objects,
 * the program cache and calls made without a context.
 */
#include <cstring>

#include "io_test_util.h"
#include "render_fixture.h"

using namespace rendertest;

namespace {

// Ignores the vertex colour and scales the tint by the texture's alpha alone, so over an opaque
// texture the pixel is exactly u_tint. That lets a test read the uniform's value straight from the
// frame.
const char* kTintFrag = R"(
precision mediump float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 u_tint;
void main() { gl_FragColor = u_tint * texture2D(u_texture, v_texCoord).a; }
)";

// The two strings run in parallel: blends is indexed with the same i as textures, so it must be at
// least as long. The expected count is one plus the number of neighbours that differ in texture or
// blend.
struct BatchCase {
    const char* name;
    const char* textures;  // one letter per sprite: which texture it shows
    const char* blends;    // per sprite: 'p' the texture's default, 'o' (ONE, ZERO)
    unsigned drawCalls;
};

class RendererBatching : public RenderTest, public ::testing::WithParamInterface<BatchCase> {};

// Shows that batching merges neighbours only and never reorders: equal sprites with a different
// one between them stay apart.
TEST_P(RendererBatching, ConsecutiveQuadsSharingEverythingAreOneDrawCall) {
    const BatchCase& c = GetParam();
    // The case letters index this array from 'a', so a table row may use only 'a' to 'c'.
    Texture2D* textures[3] = {solidTexture(Color4B(255, 0, 0, 255)),
                              solidTexture(Color4B(0, 255, 0, 255)),
                              solidTexture(Color4B(0, 0, 255, 255))};
    Node* root = Node::create();
    for (int i = 0; c.textures[i]; ++i) {
        Sprite* s = Sprite::createWithTexture(textures[c.textures[i] - 'a']);
        // Each sprite is shifted by one unit, so they overlap. Drawing order therefore matters,
        // and grouping equal textures out of order would change the picture.
        s->setPosition(4.0f + i, 4.0f + i);
        if (c.blends[i] == 'o') s->setBlendFunc(BlendFunc::DISABLE);
        root->addChild(s);
    }
    renderer()->clear();
    root->visit(renderer(), Mat4(), 0);
    renderer()->render();
    EXPECT_EQ(renderer()->getDrawCalls(), c.drawCalls) << c.name;
    // Four vertices per sprite, however the quads are split: six sprites give 24 whether they take
    // one draw call or six.
    EXPECT_EQ(renderer()->getDrawnVertices(), 4 * std::strlen(c.textures)) << c.name;
}

// In "blend back" the blends p, o, p, p change after the first and the second sprite, which makes
// runs of 1, 1 and 2 and so 3 draw calls, though the texture stays the same throughout.
INSTANTIATE_TEST_SUITE_P(Table, RendererBatching,
                         ::testing::Values(BatchCase{"one texture", "aaaaaa", "pppppp", 1},
                                           BatchCase{"two runs", "aaabbb", "pppppp", 2},
                                           BatchCase{"interleaved", "ababab", "pppppp", 6},
                                           BatchCase{"three runs", "aabbcc", "pppppp", 3},
                                           BatchCase{"blend splits", "aaaaaa", "pppooo", 2},
                                           BatchCase{"blend back", "aaaa", "popp", 3}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameterized test's name, so the spaces of the readable case names
                             // are replaced.
                             std::string n = info.param.name;
                             for (auto& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

// As in the batching table, textures and places are read with one index and must match in length.
// Two textures exist here, so only 'a' and 'b' are valid letters.
struct UnseenCase {
    const char* name;
    const char* textures;  // one letter per sprite: which texture it shows
    const char* places;    // per sprite: 'i' inside the clip, 'o' outside it, 'f' off the frame
    unsigned drawCalls;
    unsigned quads;  // an unseen quad between two of a batch goes out with it
};

class RendererUnseen : public RenderTest, public ::testing::WithParamInterface<UnseenCase> {};

// What a clipped view scrolls out, or the frame leaves out, costs no draw call.
TEST_P(RendererUnseen, QuadsThatReachNoPixelAreNotDrawnAndBreakNoBatch) {
    // Checks both counters because they answer different questions: draw calls show that hidden
    // quads break no batch, and drawn quads show which hidden ones were still sent along.
    const UnseenCase& c = GetParam();
    Texture2D* textures[2] = {solidTexture(Color4B(255, 0, 0, 255)),
                              solidTexture(Color4B(0, 255, 0, 255))};
    Node* root = Node::create();
    for (int i = 0; c.textures[i]; ++i) {
        Sprite* s = Sprite::createWithTexture(textures[c.textures[i] - 'a']);
        // The clip is 32 units square. For i = 2, 'i' gives (6, 6) inside it, 'o' gives (50, 48)
        // beyond it but still on the frame, and 'f' gives (-42, 10), left of the frame altogether.
        const Vec2 at = c.places[i] == 'i' ? Vec2(4.0f + i, 4.0f + i)
                        : c.places[i] == 'o' ? Vec2(48.0f + i, 48.0f)
                                             : Vec2(-40.0f - i, 10.0f);
        s->setPosition(at);
        root->addChild(s);
    }
    renderer()->clear();
    // The clip has to surround the visit, since that is when the quads are queued. It is already
    // popped when render() runs, so the commands must carry it themselves.
    renderer()->pushScissor(Rect(0, 0, 32, 32));
    root->visit(renderer(), Mat4(), 0);
    renderer()->popScissor();
    renderer()->render();
    EXPECT_EQ(renderer()->getDrawCalls(), c.drawCalls) << c.name;
    EXPECT_EQ(renderer()->getDrawnQuads(), c.quads) << c.name;
}

// In "outside between" the hidden b does not part the two a quads: one call, and all 3 quads go
// out. In "outside at both ends" the hidden b quads have no batch around them and are dropped,
// leaving 2. "inside others split" is the counterpart: a visible b does cost separate calls.
INSTANTIATE_TEST_SUITE_P(
    Table, RendererUnseen,
    ::testing::Values(UnseenCase{"all inside", "aaa", "iii", 1, 3},
                      UnseenCase{"all outside the clip", "ab", "oo", 0, 0},
                      UnseenCase{"outside between", "aba", "ioi", 1, 3},
                      UnseenCase{"off the frame between", "aba", "ifi", 1, 3},
                      UnseenCase{"outside at both ends", "baab", "oiio", 1, 2},
                      UnseenCase{"inside others split", "aba", "iii", 3, 3},
                      UnseenCase{"a run of the gallery", "abababa", "iiioooo", 3, 3}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (auto& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

// All four sprites share texture, program and blend, so only the clip and the custom command can
// part them. The runs are sprites 0 and 1, then 2 under the clip, then 3, which makes 3 draw
// calls; the custom callback adds none to the count.
TEST_F(RenderTest, ClipAndCustomCommandsSplitBatches) {
    Texture2D* t = solidTexture(Color4B(255, 255, 255, 255));
    Node* root = Node::create();
    for (int i = 0; i < 4; ++i) {
        Sprite* s = Sprite::createWithTexture(t);
        s->setPosition(10.0f + i, 10.0f);
        root->addChild(s);
    }
    renderer()->clear();
    auto children = root->getChildren();
    children[0]->visit(renderer(), Mat4(), 0);
    children[1]->visit(renderer(), Mat4(), 0);
    // Sprite 2 sits at (12, 10), inside this rectangle, so it is not left out as unseen and its
    // draw call counts.
    renderer()->pushScissor(Rect(0, 0, 32, 32));
    children[2]->visit(renderer(), Mat4(), 0);
    renderer()->popScissor();
    // Incremented inside the callback, which is expected to run exactly once by the end of
    // render().
    int ran = 0;
    renderer()->addCustom([&](const Mat4&) { ++ran; });
    children[3]->visit(renderer(), Mat4(), 0);
    renderer()->render();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(renderer()->getDrawCalls(), 3u);
}

// Guards against reading uniforms at draw time: the shared state is changed between the two visits
// and once more before render().
TEST_F(RenderTest, QueuedCommandKeepsTheUniformValuesItWasQueuedWith) {
    GLProgram* program =
        GLProgram::createWithByteArrays(GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERT, kTintFrag);
    ASSERT_NE(program, nullptr);
    Texture2D* t = solidTexture(Color4B(255, 255, 255, 255), 8, 8);
    Sprite* left = Sprite::createWithTexture(t);
    Sprite* right = Sprite::createWithTexture(t);
    left->setGLProgram(program);
    // Both sprites draw with one program state: only the value captured at queue time differs.
    right->setGLProgramState(left->getGLProgramState());
    left->setPosition(8, 32);
    right->setPosition(40, 32);
    GLProgramState* state = left->getGLProgramState();

    renderer()->clear(Color4F(0, 0, 0, 1));
    state->setUniformVec4("u_tint", Color4F(1, 0, 0, 1));
    left->visit(renderer(), Mat4(), 0);
    state->setUniformVec4("u_tint", Color4F(0, 1, 0, 1));
    right->visit(renderer(), Mat4(), 0);
    // Set after both sprites are queued, so blue must show nowhere. If the commands looked at the
    // live state, both probes below would read blue instead of red and green.
    state->setUniformVec4("u_tint", Color4F(0, 0, 1, 1));
    EXPECT_EQ(renderer()->getQueuedCommandCount(), 2u);
    renderer()->render();

    EXPECT_TRUE(sameColor(framePixel(8, 32), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(sameColor(framePixel(40, 32), Color4B(0, 255, 0, 255)));
    // Texture, program and blend are the same for both, yet the differing uniform values must keep
    // them from merging, since one draw call can hold only one u_tint.
    EXPECT_EQ(renderer()->getDrawCalls(), 2u);
}

// Each output channel comes from a different sampler, and each texture is non-zero only in the
// channel read from it. Two samplers sharing a unit would turn at least one channel to 0 instead
// of giving (100, 150, 200).
TEST_F(RenderTest, SamplersByNameGetUnitsOfTheirOwn) {
    const char* frag = R"(
precision mediump float;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D s_first;
uniform sampler2D s_second;
void main() {
    gl_FragColor = vec4(texture2D(s_first, v_texCoord).r, texture2D(s_second, v_texCoord).g,
                        texture2D(u_texture, v_texCoord).b, 1.0);
}
)";
    GLProgram* program =
        GLProgram::createWithByteArrays(GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERT, frag);
    ASSERT_NE(program, nullptr);
    Sprite* s = Sprite::createWithTexture(solidTexture(Color4B(0, 0, 200, 255), 16, 16));
    s->setGLProgram(program);
    // These two are set by uniform name, while u_texture is served by the sprite's own texture.
    s->getGLProgramState()->setUniformTexture("s_first", solidTexture(Color4B(100, 0, 0, 255)));
    s->getGLProgramState()->setUniformTexture("s_second", solidTexture(Color4B(0, 150, 0, 255)));
    s->setPosition(32, 32);
    renderer()->clear();
    drawNow(s);
    EXPECT_TRUE(sameColor(framePixel(32, 32), Color4B(100, 150, 200, 255)));
}

TEST_F(RenderTest, ScissorClipsToTheRectangleInDesignUnits) {
    // Design 32x32 on a 64x64 frame: two pixels per unit, so the clip must be scaled.
    openView(64, 64, 32, 32);
    LayerColor* layer = LayerColor::create(Color4B(255, 255, 255, 255));
    renderer()->clear(Color4F(0, 0, 0, 1));
    // Spans x 4 to 14 and y 4 to 24. Intersected with the next rectangle it leaves x 8 to 14 and y
    // 4 to 24, which at two pixels a unit is columns 16 to 27 and rows 8 to 47 from the bottom.
    renderer()->pushScissor(Rect(4, 4, 10, 20));
    renderer()->pushScissor(Rect(8, 0, 100, 100));  // nested: intersected with the outer one
    layer->visit(renderer(), Mat4(), 0);
    renderer()->popScissor();
    renderer()->popScissor();
    renderer()->render();
    // The lit probes are two opposite corners of the clipped area; the dark ones lie one pixel
    // beyond its left, right, bottom and top edges, so an error of a single pixel in scaling or
    // rounding fails.
    struct Probe {
        int x, yFromTop;
        bool lit;
    } probes[] = {
        {16, 63 - 8, true},  {27, 63 - 47, true}, {15, 63 - 8, false},
        {28, 63 - 8, false}, {20, 63 - 7, false}, {20, 63 - 48, false},
    };
    for (const auto& p : probes) {
        EXPECT_EQ(framePixel(p.x, p.yFromTop).r, p.lit ? 255 : 0) << p.x << "," << p.yFromTop;
    }
}

TEST_F(RenderTest, ClearUsesColourAndMaskAndTheScreenHasStencil) {
    // The colour is read back without a render() in between, so clear must take effect at once
    // rather than be queued. 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153, with a tolerance of 1
    // for rounding.
    renderer()->clear(Color4F(0.2f, 0.4f, 0.6f, 1.0f), Renderer::CLEAR_COLOR);
    EXPECT_TRUE(sameColor(framePixel(5, 5), Color4B(51, 102, 153, 255), 1));
    int depth = 0, stencil = 0;
    getScreenBufferBits(&depth, &stencil);
    EXPECT_GE(stencil, 8);
    EXPECT_GE(depth, 16);
    // A depth-only clear leaves the colour alone.
    renderer()->clear(Color4F(1, 1, 1, 1), Renderer::CLEAR_DEPTH);
    EXPECT_TRUE(sameColor(framePixel(5, 5), Color4B(51, 102, 153, 255), 1));
}

// Covers each stage that can fail: an undeclared name in the fragment shader, an int assigned to
// the vec4 gl_Position, and a varying whose vec3 type disagrees with the vertex shader, which
// compiles but cannot link.
TEST_F(RenderTest, BadShaderSourceLogsAndGivesNoProgram) {
    iotest::LogRecorder logs;
    struct Case {
        const char* vert;
        const char* frag;
        const char* line;
    } cases[] = {
        {GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERT, "void main() { gl_FragColor = nope; }",
         "cannot compile the fragment shader"},
        {"void main() { gl_Position = 1; }", GLProgram::POSITION_TEXTURE_COLOR_FRAG,
         "cannot compile the vertex shader"},
        {GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERT,
         "precision mediump float; varying vec3 v_texCoord; void main() { gl_FragColor = "
         "vec4(v_texCoord, 1.0); }",
         "cannot link"},
    };
    // Compared after the loop to prove that no failed attempt leaves a program object behind.
    long programsBefore = getGLResourceCounts().programs;
    for (const auto& c : cases) {
        EXPECT_EQ(GLProgram::createWithByteArrays(c.vert, c.frag), nullptr) << c.line;
        EXPECT_TRUE(logs.has(c.line)) << c.line;
        // A failure must not leave a GL error pending, or a later, unrelated check would pick it
        // up.
        EXPECT_EQ(getGLError(), 0u) << c.line;
    }
    EXPECT_EQ(getGLResourceCounts().programs, programsBefore);
    // The cache keeps working afterwards.
    GLProgram* good = GLProgram::createWithByteArrays(GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERT,
                                                      GLProgram::POSITION_TEXTURE_COLOR_FRAG);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(getGLError(), 0u);
    // Registered under a name of its own and removed again at the end, so the shared cache does
    // not keep this entry for later tests.
    GLProgramCache::getInstance()->addGLProgram(good, "kScribbleShaderName");
    EXPECT_EQ(GLProgramCache::getInstance()->getGLProgram("kScribbleShaderName"), good);
    GLProgramCache::getInstance()->removeGLProgram("kScribbleShaderName");
}

// All counts are compared with a snapshot taken first, because the context may already own
// objects.
TEST_F(RenderTest, GLObjectsAreCountedAndLeftoversNamed) {
    GLResourceCounts before = getGLResourceCounts();
    auto* t = new Texture2D();
    // Two by two texels at four bytes each make 16 bytes.
    std::vector<unsigned char> px(16, 255);
    ASSERT_TRUE(t->initWithData(px.data(), 2, 2, true));
    auto* rt = RenderTexture::create(8, 8);
    // create() leaves the object to the autorelease pool; the extra reference keeps it alive until
    // the release() below, and clearing the pool then drops the last one.
    rt->retain();
    // One texture made by hand plus the one the render texture draws into, which also brings the
    // framebuffer counted next.
    EXPECT_EQ(getGLResourceCounts().textures, before.textures + 2);
    EXPECT_EQ(getGLResourceCounts().framebuffers, before.framebuffers + 1);
    iotest::LogRecorder logs;
    // Two textures and a framebuffer are at least 3; objects that were alive before may add more.
    EXPECT_GE(logGLResourcesAlive(), 3);
    EXPECT_TRUE(logs.has("texture(s)"));
    t->release();
    rt->release();
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(getGLResourceCounts().textures, before.textures);
    EXPECT_EQ(getGLResourceCounts().framebuffers, before.framebuffers);
}

// A plain TEST rather than one on the fixture, so nothing here opens a view. It depends on no
// context being around when it runs.
TEST(RenderNoContext, TexturesAndProgramsRefuseWithoutAContext) {
    iotest::LogRecorder logs;
    std::vector<unsigned char> px(16, 255);
    Texture2D t;
    EXPECT_FALSE(t.initWithData(px.data(), 2, 2, true));
    EXPECT_EQ(GLProgram::createWithByteArrays(GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERT,
                                              GLProgram::POSITION_TEXTURE_COLOR_FRAG),
              nullptr);
    EXPECT_TRUE(logs.has("no GL context"));
    Renderer::getInstance()->addCustom([](const Mat4&) {});
    Renderer::getInstance()->render();  // nothing to draw on: dropped, no crash
    // render() must empty the queue even when it cannot draw, or the commands would wait for a
    // later context.
    EXPECT_EQ(Renderer::getInstance()->getQueuedCommandCount(), 0u);
}

}  // namespace

namespace {

TEST_F(RenderTest, MoreQuadsThanOneDrawCallHoldsAreAllDrawn) {
    // 16-bit indices cap a draw call; the quads beyond go out in a further one.
    GLProgramState* state =
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP);
    // With four vertices a quad, 16-bit indices reach 65536 / 4 = 16384 quads. The other 128 need
    // the second call.
    const int count = 16384 + 64 * 2;
    renderer()->clear(Color4F(0, 0, 0, 1));
    for (int i = 0; i < count; ++i) {
        // The first ones pile up in the corner; the last 128 fill two rows one by one.
        int cell = i < count - 128 ? 0 : i - (count - 128);
        // For i = 16384 the cell is 0, at (0, 10); for the last, i = 16511, it is 127, at (63,
        // 11). The visible rows 10 and 11 thus come from the second draw call.
        float x = static_cast<float>(cell % 64), y = static_cast<float>(10 + cell / 64);
        V3F_C4B_T2F_Quad q;
        q.bl.vertices = {x, y, 0};
        q.br.vertices = {x + 1, y, 0};
        q.tl.vertices = {x, y + 1, 0};
        q.tr.vertices = {x + 1, y + 1, 0};
        // Texture coordinates stay unset because the quads are added without a texture and with a
        // position-and-colour program.
        q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = Color4B(255, 255, 255, 255);
        renderer()->addQuad(q, nullptr, state, BlendFunc::DISABLE);
    }
    renderer()->render();
    EXPECT_EQ(renderer()->getDrawCalls(), 2u);
    EXPECT_EQ(renderer()->getDrawnVertices(), static_cast<unsigned>(count * 4));
    // Columns 31 and 63 are covered only by quads past the first 16384, so they stay black if the
    // remainder is lost. Row 12, checked last, shows that nothing spills beyond the two rows.
    for (int x : {0, 31, 63}) {
        EXPECT_EQ(framePixel(x, 63 - 10).r, 255) << x;
        EXPECT_EQ(framePixel(x, 63 - 11).r, 255) << x;
    }
    EXPECT_EQ(framePixel(5, 63 - 12).r, 0);
}

}  // namespace

// A fresh context compiles a standard program when it is first asked for, not before, and
// only once: a program taken out stays out until the next context.
TEST_F(RenderTest, StandardProgramsAreMadeWhenFirstAskedForOncePerContext) {
    // Opens a new context so that programs used by earlier code do not count as already made; the
    // baseline below must be taken after this.
    openView(16, 16, 16, 16);
    GLProgramCache* cache = GLProgramCache::getInstance();
    const long programs = getGLResourceCounts().programs;
    GLProgram* sprites = cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    ASSERT_NE(sprites, nullptr);
    EXPECT_EQ(getGLResourceCounts().programs, programs + 1);
    // A second request returns the same pointer and leaves the program count unchanged, so it is a
    // lookup and not another compile.
    EXPECT_EQ(cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP), sprites);
    EXPECT_EQ(getGLResourceCounts().programs, programs + 1);
    EXPECT_EQ(cache->getGLProgram("no such program"), nullptr);

    cache->removeGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    EXPECT_EQ(cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP), nullptr);
    // Loading the defaults must not bring back the program removed above, which is why that name
    // is asked for once more at the end of this step.
    cache->loadDefaultGLPrograms();  // the two not made yet
    EXPECT_NE(cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP), nullptr);
    EXPECT_NE(cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR), nullptr);
    EXPECT_EQ(cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP), nullptr);

    openView(16, 16, 16, 16);  // a new context: everything again, on demand
    EXPECT_NE(cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP), nullptr);
}
