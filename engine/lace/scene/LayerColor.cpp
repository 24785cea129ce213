/*
 * Fills a rectangle with one colour by handing the renderer a single quad without a texture. The
 * create and init overloads end in the initWithColor that takes a width and height, with the
 * default scene size filled in where none is given. The colour lives in the node's own colour and
 * opacity, and draw() reads those and the content size on every call, so no change needs a
 * rebuild.
 */
#include "lace/scene/LayerColor.h"

#include "lace/platform/Image.h"
#include "lace/renderer/GLProgram.h"
#include "lace/renderer/GLProgramState.h"
#include "lace/renderer/Renderer.h"
#include "lace/scene/SceneSize.h"

namespace lace {

LayerColor::~LayerColor() = default;

LayerColor* LayerColor::create() {
    return create(Color4B(0, 0, 0, 0));
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size s = defaultSceneSize();
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* l = new LayerColor();
    if (!l->initWithColor(color, width, height)) {
        l->release();
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size s = defaultSceneSize();
    return initWithColor(color, s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    _color = Color3B(color.r, color.g, color.b);
    // Alpha becomes the node's opacity, so a later setOpacity() replaces it rather than
    // multiplying it.
    _opacity = color.a;
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) {
    setContentSize(Size(width, _contentSize.height));
}

void LayerColor::changeHeight(float height) {
    setContentSize(Size(_contentSize.width, height));
}

void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize(Size(width, height));
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!renderer) return;
    // At opacity 0 (a full-frame touch blocker) nothing would change under this blend.
    const bool premultiplied = _blend.src != BlendFunc::ALPHA_NON_PREMULTIPLIED.src;
    // Opacity 0 alone is not enough to skip: a blend such as (ONE, ZERO) would still wipe what
    // lies beneath, so the blend is asked too.
    if (getDisplayedOpacity() == 0 && _blend.keepsDestinationForClear(premultiplied)) return;
    GLProgramState* state =
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP);
    if (!state) return;
    V3F_C4B_T2F_Quad q;
    float w = _contentSize.width, h = _contentSize.height;
    q.bl.vertices = transform.transformPoint(Vec3{0, 0, 0});
    q.br.vertices = transform.transformPoint(Vec3{w, 0, 0});
    q.tl.vertices = transform.transformPoint(Vec3{0, h, 0});
    q.tr.vertices = transform.transformPoint(Vec3{w, h, 0});
    Color3B c = getDisplayedColor();
    uint8_t a = getDisplayedOpacity();
    Color4B color(c.r, c.g, c.b, a);
    // The source factor decides how the colour is sent: a channel of 200 at opacity 128 goes out
    // as about 100 when premultiplied, and as 200 when GL multiplies by SRC_ALPHA itself.
    if (_blend.src != BlendFunc::ALPHA_NON_PREMULTIPLIED.src) {
        auto pm = [a](uint8_t v) { return Image::premultiplyChannel(v, a); };
        color = Color4B(pm(c.r), pm(c.g), pm(c.b), a);
    }
    q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = color;
    renderer->addQuad(q, nullptr, state, _blend);
}

}  // namespace lace
