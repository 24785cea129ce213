/*
 * Each stamp is the brush sprite drawn into the canvas with a shader that looks up the target's
 * colour under it. The shader's inputs live in the brush's program state: setBrushShader installs
 * the program, then setBrush and setTarget fill in textures and sizes, and setPaintPosition
 * supplies the offset for each stamp. A stroke passes from interpolate, which spaces the points,
 * to the list form of paint, which draws them one by one.
 */
#include "items/Scribble.h"

#include <cmath>

namespace {

constexpr const char* kScribbleShaderName = "kScribbleShaderName";

// GL blend factors: ZERO 0, ONE 1, ONE_MINUS_SRC_ALPHA 0x0303.
constexpr lace::BlendFunc kPaintBlend{1, 0};
// With a drawn alpha of 0.25 a canvas value of 0.8 becomes 0.8 * 0.75 = 0.6; a drawn alpha of 1
// clears it to 0.
constexpr lace::BlendFunc kEraseBlend{0, 0x0303};

// Brush alpha is the stamp's shape; the target's texel at the same spot is its colour.
constexpr const char* kScribbleFragment = R"(
#ifdef GL_ES
precision highp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D s_texture_brush;
uniform vec2 v_texSize_brush;
uniform sampler2D s_texture_target;
uniform vec2 v_texSize_target;
uniform vec2 v_texCoord_target;
uniform float f_alpha_value_brush;
uniform float f_alpha_value_target;
uniform int v_solid_brush;

void main() {
    vec4 b = texture2D(s_texture_brush, v_texCoord);
    if (b.a <= f_alpha_value_brush) discard;
    vec2 u = (v_texCoord_target + v_texCoord * v_texSize_brush) / v_texSize_target;
    vec4 g = texture2D(s_texture_target, u);
    if (g.a < f_alpha_value_target) discard;
    vec4 c = v_fragmentColor * g;
    if (v_solid_brush != 0) {
        gl_FragColor = c;
    } else {
        gl_FragColor = vec4(c.rgb, c.a * length(v_texCoord) / 2.0);
    }
}
)";

// Nodes that are not sprites are left as they are, but their children are still visited.
void setProgramOnTree(lace::Node* node, lace::GLProgram* program) {
    if (auto* sprite = dynamic_cast<lace::Sprite*>(node)) sprite->setGLProgram(program);
    for (lace::Node* child : node->getChildren())
        setProgramOnTree(child, program);
}

}  // namespace

// The brush must not be null: the other methods use it without a test.
Scribble::Scribble(lace::Sprite* brush) : _brush(brush) {
    LACE_SAFE_RETAIN(_brush);
}

Scribble::~Scribble() {
    LACE_SAFE_RELEASE(_brush);
    LACE_SAFE_RELEASE(_target);
}

// A null texture or a failed frame leaves the old brush in place. The frame spans the whole
// texture, and the shader's copy of texture and size has to be refreshed after the swap, or stamps
// would keep the old shape and scale.
void Scribble::setBrush(lace::Texture2D* texture) {
    if (texture == nullptr) return;
    const lace::Size size = texture->getContentSize();
    lace::SpriteFrame* frame =
        lace::SpriteFrame::createWithTexture(texture, lace::Rect(0, 0, size.width, size.height));
    if (frame == nullptr) return;
    _brush->setSpriteFrame(frame);
    setBrushTexture();
}

void Scribble::setBrushTexture() {
    lace::GLProgramState* state = _brush->getGLProgramState();
    if (state == nullptr) return;
    const lace::Size size = _brush->getContentSize();
    state->setUniformVec2("v_texSize_brush", lace::Vec2(size.width, size.height));
    state->setUniformTexture("s_texture_brush", _brush->getTexture());
}

// The program goes on first, since the values below are inputs of this shader. At threshold 0 the
// brush test (<=) still drops fully transparent brush pixels, while the target test (<) drops
// nothing, so transparent target texels are painted too.
void Scribble::setBrushShader() {
    lace::GLProgram* program = loadShader(kScribbleFragment, kScribbleShaderName);
    if (program == nullptr || program == _brush->getGLProgram()) return;
    setProgramOnTree(_brush, program);
    setBrushAlphaTestValue(0);
    setTargetAlphaTestValue(0);
    setTargetSolid(true);
    setBrushTexture();
}

// Compiles on every call without looking the name up in the cache. A GL error is only logged; a
// null program is returned as it is and never cached.
lace::GLProgram* Scribble::loadShader(const char* fragmentSource, const char* cacheName) {
    lace::GLProgram* program = lace::GLProgram::createWithByteArrays(
        lace::GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERT, fragmentSource);
    const uint32_t error = lace::getGLError();
    if (error != 0) {
        lace::log("OpenGL error 0x%04X in %s %s %d\n", error, "Classes/items/Scribble.cpp",
                  "loadShader", __LINE__);
    }
    if (program != nullptr) lace::GLProgramCache::getInstance()->addGLProgram(program, cacheName);
    return program;
}

// A value other than the two known types is stored but leaves the blending as it was.
void Scribble::setBrushType(int type) {
    _brushType = type;
    if (type == BrushPaint) {
        _brush->setBlendFunc(kPaintBlend);
    } else if (type == BrushErase) {
        _brush->setBlendFunc(kEraseBlend);
    }
}

// Brush pixels at or below the value are dropped: at 0.5, alpha 0.5 is discarded and 0.6 is drawn.
void Scribble::setBrushAlphaTestValue(float value) {
    LACE_ASSERT(value >= 0.0f && value <= 1.0f, "Apha value must in [0.0,1.0]");
    if (lace::GLProgramState* state = _brush->getGLProgramState()) {
        state->setUniformFloat("f_alpha_value_brush", value);
    }
}

// Unlike the brush test this one keeps equality: at 0.5, a target texel with alpha 0.5 is still
// painted.
void Scribble::setTargetAlphaTestValue(float value) {
    LACE_ASSERT(value >= 0.0f && value <= 1.0f, "Apha value must in [0.0,1.0]");
    if (lace::GLProgramState* state = _brush->getGLProgramState()) {
        state->setUniformFloat("f_alpha_value_target", value);
    }
}

// When not solid, the shader scales alpha by half the length of the brush's texture coordinate: 0
// at (0,0), about 0.71 at (1,1).
void Scribble::setTargetSolid(bool solid) {
    if (lace::GLProgramState* state = _brush->getGLProgramState()) {
        state->setUniformInt("v_solid_brush", solid ? 1 : 0);
    }
}

void Scribble::setTarget(lace::Sprite* target) {
    // The same picture keeps its sprite, and with it the place the screen gave it.
    if (_target != nullptr && target != nullptr && _target->getTexture() == target->getTexture()) {
        return;
    }
    // Null is accepted: it lets go of the old target, and paint then returns without drawing.
    LACE_SAFE_RETAIN(target);
    LACE_SAFE_RELEASE(_target);
    _target = target;
    setTargetTexture(target);
}

// The size becomes the divisor that turns pixel offsets into texture coordinates in the shader.
void Scribble::setTargetTexture(lace::Sprite* target) {
    if (target == nullptr) return;
    lace::GLProgramState* state = _brush->getGLProgramState();
    if (state == nullptr) return;
    const lace::Size size = target->getContentSize();
    state->setUniformVec2("v_texSize_target", lace::Vec2(size.width, size.height));
    state->setUniformTexture("s_texture_target", target->getTexture());
}

// Finds the stamp's top-left corner in target pixels, measured from the target's top-left; y is
// flipped because texture rows run downwards. With a 200x100 target centred at (100,50), a 20x20
// brush and p = (50,80), x = -50 + 100 - 10 = 40 and y = 100 - (30 + 50 + 10) = 10. The shader
// then samples from 0.2 to 0.3 across and from 0.1 to 0.3 down.
void Scribble::setPaintPosition(const lace::Vec2& p) {
    if (_target == nullptr) return;
    lace::GLProgramState* state = _brush->getGLProgramState();
    if (state == nullptr) return;
    const double tx = _target->getPositionX(), ty = _target->getPositionY();
    const double tw = _target->getContentSize().width, th = _target->getContentSize().height;
    const double bw = _brush->getContentSize().width, bh = _brush->getContentSize().height;
    const double x = (p.x - tx) + tw / 2 - bw / 2;
    const double y = th - ((p.y - ty) + th / 2 + bh / 2);
    state->setUniformVec2("v_texCoord_target",
                          lace::Vec2(static_cast<float>(x), static_cast<float>(y)));
}

std::vector<lace::Vec2> Scribble::interpolate(const lace::Vec2& a, const lace::Vec2& b,
                                              float step) {
    std::vector<lace::Vec2> points;
    // A step below one would never reach the end of the stroke.
    const int advance = std::max(1, static_cast<int>(step));
    // From (0,0) to (10,0) with step 3.7 the advance is 3 and the points lie at x = 0, 3, 6 and 9.
    // Ends less than one unit apart give an empty list, so the division by d is never reached with
    // d = 0.
    const float d = a.distance(b);
    const int n = static_cast<int>(d);
    for (int k = 0; k < n; k += advance) {
        points.push_back(a + (b - a) * (static_cast<float>(k) / d));
    }
    return points;
}

void Scribble::paint(lace::RenderTexture* canvas, const lace::Vec2& point) {
    paint(canvas, std::vector<lace::Vec2>{point});
}

// Stamps sit a quarter of the brush's scaled width apart, so they overlap into a line: a brush 40
// wide at scale 0.5 gives 40 / 4 * 0.5 = 5.
void Scribble::paint(lace::RenderTexture* canvas, const lace::Vec2& a, const lace::Vec2& b) {
    const double step =
        static_cast<double>(_brush->getContentSize().width) / 4 * _brush->getScaleX();
    paint(canvas, interpolate(a, b, static_cast<float>(std::trunc(step))));
}

void Scribble::paint(lace::RenderTexture* canvas, const std::vector<lace::Vec2>& points) {
    // Without a target the shader would sample a texture unit nobody set.
    if (canvas == nullptr || canvas->getSprite() == nullptr || _target == nullptr) return;
    lace::Renderer* renderer = lace::Renderer::getInstance();
    lace::Sprite* picture = canvas->getSprite();
    for (const lace::Vec2& p : points) {
        // The picture is drawn in the canvas node's space, centred on its origin.
        const lace::Vec2 q =
            picture->getParentToNodeTransform().transformPoint(canvas->convertToNodeSpace(p));
        setPaintPosition(q);
        _brush->setPosition(q);
        canvas->begin();
        // The identity transform is enough, because q is already in the canvas picture's own
        // coordinates.
        _brush->visit(renderer, lace::Mat4(), 0);
        canvas->end();
        // Carries out this stamp before the next pass changes the offset and the brush position.
        renderer->render();
    }
}

// Changes the sampling of the canvas texture only, not of brush or target; nothing happens while
// the canvas has no sprite or texture.
void Scribble::antiAliasing(lace::RenderTexture* canvas) {
    if (canvas && canvas->getSprite() && canvas->getSprite()->getTexture()) {
        canvas->getSprite()->getTexture()->setAntiAliasTexParameters();
    }
}

void Scribble::disAntiAliasing(lace::RenderTexture* canvas) {
    if (canvas && canvas->getSprite() && canvas->getSprite()->getTexture()) {
        canvas->getSprite()->getTexture()->setAliasTexParameters();
    }
}

// Both removals are keyed by the canvas, so observers of these events on other objects stay
// registered.
void Scribble::removeTargetObserver(lace::RenderTexture* canvas) {
    lace::NotificationCenter::getInstance()->removeObserver(canvas, "event_come_to_background");
    lace::NotificationCenter::getInstance()->removeObserver(canvas, "event_come_to_foreground");
}
