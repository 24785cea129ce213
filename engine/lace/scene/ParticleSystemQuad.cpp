/*
 * Turns the emitter's live particles into textured quads. The factories initialise a system from a
 * file, a dictionary or a config, look up the shader state and hand back an autoreleased object,
 * or null on failure. draw() works out texture coordinates, proportions and opacity once, then
 * places, turns and tints a quad for each particle on the CPU and passes it to the renderer.
 */
#include "lace/scene/ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>

#include "lace/platform/Image.h"
#include "lace/renderer/GLProgram.h"
#include "lace/renderer/GLProgramState.h"
#include "lace/renderer/Renderer.h"
#include "lace/renderer/Texture2D.h"

namespace lace {

ParticleSystemQuad::ParticleSystemQuad() = default;

// The object joins the autorelease pool only after init has succeeded, so a failed one can be
// deleted outright.
ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    auto* p = new ParticleSystemQuad();
    if (p->initWithFile(plistFile)) {
        p->lookUpProgram();
        return static_cast<ParticleSystemQuad*>(p->autorelease());
    }
    delete p;
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::create(const ValueMap& dictionary) {
    auto* p = new ParticleSystemQuad();
    if (p->initWithDictionary(dictionary)) {
        p->lookUpProgram();
        return static_cast<ParticleSystemQuad*>(p->autorelease());
    }
    delete p;
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::createWithConfig(const ParticleConfig& config) {
    auto* p = new ParticleSystemQuad();
    if (p->initWithConfig(config)) {
        p->lookUpProgram();
        return static_cast<ParticleSystemQuad*>(p->autorelease());
    }
    delete p;
    return nullptr;
}

// draw() has already multiplied the corners by the node's transform, hence a program that applies
// no matrix of its own.
void ParticleSystemQuad::lookUpProgram() {
    _programState = GLProgramState::getOrCreateWithGLProgramName(
        GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
}

void ParticleSystemQuad::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!renderer || !_texture || _emitter.getParticleCount() == 0) return;
    if (!_programState) lookUpProgram();
    if (!_programState) return;

    const bool premultiplied = _texture->hasPremultipliedAlpha();
    const BlendFunc blend = getEffectiveBlendFunc();
    const Size whole = _texture->getContentSize();
    const float tw = whole.width, th = whole.height;
    // Pixels become fractions of the whole texture: a rectangle from x 64 to 128 in a texture 256
    // wide gives u 0.25 to 0.5.
    const float left = _textureRect.getMinX() / tw, right = _textureRect.getMaxX() / tw;
    const float top = _textureRect.getMinY() / th, bottom = _textureRect.getMaxY() / th;
    const float opacity = getDisplayedOpacity() / 255.0f;
    // A rectangle that is not square keeps its shape: the size is the longer side.
    const float rw = _textureRect.size.width, rh = _textureRect.size.height;
    const float longer = std::max(rw, rh);
    // A 64 x 32 rectangle gives 0.5 and 0.25, so a particle of size 20 is drawn 20 x 10. An empty
    // rectangle falls back to a square.
    const float halfW = longer > 0 ? 0.5f * rw / longer : 0.5f;
    const float halfH = longer > 0 ? 0.5f * rh / longer : 0.5f;

    auto byte = [](float v) {
        // Clamping comes before the cast because converting an out-of-range float to uint8_t is
        // undefined.
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    V3F_C4B_T2F_Quad q;
    q.bl.u = left, q.bl.v = bottom;
    q.br.u = right, q.br.v = bottom;
    q.tl.u = left, q.tl.v = top;
    q.tr.u = right, q.tr.v = top;
    // FREE particles remember where they were born in the scene, not in the current target.
    const Mat4 worldToNode = getWorldToNodeTransform();
    for (const Particle& p : _emitter.particles()) {
        Vec2 c = particlePositionInNode(p, &worldToNode);
        float sw = p.size * halfW, sh = p.size * halfH;
        // Rotation is clockwise, as for nodes.
        float r = -degreesToRadians(p.rotation);
        float cr = std::cos(r), sr = std::sin(r);
        auto corner = [&](V3F_C4B_T2F& v, float x, float y) {
            // The offset is turned about the particle's centre first. At 90 degrees sr is -1, so
            // the corner (10, 5) goes to (5, -10), which is clockwise.
            Vec2 local(c.x + x * cr - y * sr, c.y + x * sr + y * cr);
            v.vertices = transform.transformPoint(Vec3{local.x, local.y, 0});
        };
        corner(q.bl, -sw, -sh);
        corner(q.br, sw, -sh);
        corner(q.tl, -sw, sh);
        corner(q.tr, sw, sh);
        float a = std::clamp(p.color.a, 0.0f, 1.0f) * opacity;
        // Premultiplied textures need the tint scaled by alpha as well: red 1 at alpha 0.5 is sent
        // as 128, otherwise as 255.
        float m = premultiplied ? a : 1.0f;
        Color4B col(byte(p.color.r * m), byte(p.color.g * m), byte(p.color.b * m), byte(a));
        q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = col;
        renderer->addQuad(q, _texture.get(), _programState.get(), blend);
    }
}

}  // namespace lace
