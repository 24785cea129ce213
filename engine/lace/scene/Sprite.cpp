/*
 * Builds textured quads from a texture, a rectangle of it, tint and flips, and queues them with
 * the renderer. The init and setter paths end in the same three pieces of state, _texture, _rect
 * and _pictureName, and setting the rectangle also sets the node's content size. When drawn, the
 * whole quad goes out, along with corner lists for the parts worth painting and for the area known
 * to be opaque. Those lists depend on the blend, the program, the opacity and one trimming switch
 * shared by all sprites.
 */
#include "lace/scene/Sprite.h"

#include <algorithm>
#include <cmath>

#include "lace/base/Log.h"
#include "lace/platform/Image.h"
#include "lace/renderer/GLProgram.h"
#include "lace/renderer/GLProgramState.h"
#include "lace/renderer/Texture2D.h"
#include "lace/renderer/TextureCache.h"
#include "lace/scene/SpriteFrame.h"

namespace lace {

namespace {
// Shared tail of the factories: makes an empty autoreleased sprite, then runs the given
// initializer on it. A null return covers both a failed create and a failed initializer.
template <typename F>
[[nodiscard]] Sprite* make(F&& init) {
    Sprite* s = Sprite::create();
    if (!s || !init(s)) return nullptr;  // the pool frees the failed sprite
    return s;
}
}  // namespace

Sprite::Sprite() {
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Sprite::~Sprite() = default;

Sprite* Sprite::create() {
    auto* s = new Sprite();
    if (!s->init()) {
        // The new sprite is not in the pool yet, so a failed init has to drop the reference by
        // hand.
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& filename) {
    return make([&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return make([&](Sprite* s) {
        if (!s->initWithFile(filename)) return false;
        // Must follow initWithFile, which sets the rectangle to the whole texture and would
        // overwrite this one.
        s->setTextureRect(rect);
        return true;
    });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return make([&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

bool Sprite::init() {
    if (!Node::init()) return false;
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return false;
    if (!initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()))) return false;
    // initWithTexture has already stored the texture's own file path; the name asked for replaces
    // it.
    _pictureName = filename;
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) {
        logWarning("Sprite: no texture");
        return false;
    }
    // On a fresh sprite this first takes the whole texture as rectangle, and the next line then
    // narrows it to rect.
    setTexture(texture);
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) {
        logWarning("Sprite: no sprite frame");
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

// Null is accepted and clears the picture name, but rectangle, content size and blend stay as they
// were.
void Sprite::setTexture(Texture2D* texture) {
    _texture = texture;
    _pictureName = texture ? texture->getFilePath() : std::string();
    if (texture && !_blendSet) _blend = texture->getDefaultBlendFunc();
    // Both sides must be 0 to count as having no rectangle. A sprite showing 32 x 32 keeps that
    // when given a 64 x 64 texture.
    if (texture && _rect.size.width == 0 && _rect.size.height == 0) {
        setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
    }
}

void Sprite::setTexture(const std::string& filename) {
    // When the picture cannot be loaded, the sprite goes on showing what it had.
    if (Texture2D* texture = TextureCache::getInstance()->addImage(filename)) {
        setTexture(texture);
        _pictureName = filename;
    }
}

void Sprite::setTextureRect(const Rect& rect) {
    _rect = rect;
    // makeQuad takes its corners from the content size and its u, v from _rect, so the two are set
    // together to show the picture unstretched.
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect());
    // Comes last because setTexture writes the texture's path into the same field.
    _pictureName = frame->getFileName();
}

void Sprite::setSpriteFrame(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return;
    SpriteFrame* frame = SpriteFrame::create(filename, Rect(Vec2::ZERO, texture->getContentSize()));
    setSpriteFrame(frame);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (!_texture) return nullptr;
    SpriteFrame* frame = SpriteFrame::createWithTexture(_texture.get(), _rect);
    return frame;
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Compares the texture by identity and the rectangle by value, so two separate frame objects
    // of the same area both count as displayed.
    return frame && frame->getTexture() == _texture.get() && frame->getRect() == _rect;
}

void Sprite::setBlendFunc(const BlendFunc& blend) {
    _blend = blend;
    // From here on setTexture leaves _blend alone, even for a texture with another kind of alpha.
    _blendSet = true;
}

void Sprite::setGLProgram(GLProgram* program) {
    if (!program) return;
    setGLProgramState(GLProgramState::create(program));
}

GLProgram* Sprite::getGLProgram() const {
    GLProgramState* state = getGLProgramState();
    return state ? state->getGLProgram() : nullptr;
}

GLProgramState* Sprite::getGLProgramState() const {
    // The standard state is taken when first needed, so a sprite made before the view (or
    // kept from an ended one) draws with the programs of the context current now.
    if (!_ownProgram && (!_programState || !_programState->getGLProgram()->isValid())) {
        _programState = GLProgramState::getOrCreateWithGLProgramName(
            GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    }
    return _programState.get();
}

void Sprite::setGLProgramState(GLProgramState* state) {
    if (!state) return;
    _programState = state;
    // Besides pinning the state, this turns off trimming and the opaque area, since a program of
    // its own may colour texels whose alpha is 0.
    _ownProgram = true;
}

V3F_C4B_T2F_Quad Sprite::makeQuad(const Mat4& transform) const {
    V3F_C4B_T2F_Quad q;
    float w = _contentSize.width, h = _contentSize.height;
    auto corner = [&](V3F_C4B_T2F& v, float x, float y) {
        v.vertices = transform.transformPoint(Vec3{x, y, 0});
    };
    corner(q.bl, 0, 0);
    corner(q.br, w, 0);
    corner(q.tl, 0, h);
    corner(q.tr, w, h);

    // The rectangle is in the texture's design units, whatever its texels.
    const Size whole = _texture ? _texture->getContentSize() : Size(1, 1);
    // Without a texture the divisor is 1, which avoids dividing by nothing.
    const float tw = whole.width, th = whole.height;
    // Texture rows run from the picture's top, so v grows downwards.
    float left = _rect.getMinX() / tw, right = _rect.getMaxX() / tw;
    // For a rectangle at (64, 32) of 64 x 32 in a 256 x 128 texture, u runs from 0.25 to 0.5 and v
    // from 0.25 at the top to 0.5 at the bottom; the bottom corners get 0.5.
    float top = _rect.getMinY() / th, bottom = _rect.getMaxY() / th;
    // Flipping swaps texture coordinates only; the corners stay put, so position and hit area do
    // not change.
    if (_flippedX) std::swap(left, right);
    if (_flippedY) std::swap(top, bottom);
    q.bl.u = left, q.bl.v = bottom;
    q.br.u = right, q.br.v = bottom;
    q.tl.u = left, q.tl.v = top;
    q.tr.u = right, q.tr.v = top;

    Color3B c = getDisplayedColor();
    uint8_t a = getDisplayedOpacity();
    Color4B color(c.r, c.g, c.b, a);
    if (_texture && _texture->hasPremultipliedAlpha()) {
        auto pm = [a](uint8_t v) { return Image::premultiplyChannel(v, a); };
        color = Color4B(pm(c.r), pm(c.g), pm(c.b), a);
    }
    q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = color;
    return q;
}

namespace {

bool g_trimming = true;

}  // namespace

void Sprite::setTrimming(bool on) {
    g_trimming = on;
}

bool Sprite::isTrimming() {
    return g_trimming;
}

// True only if leaving out clear texels cannot change the result: trimming on, the standard
// program, and a blend that keeps the destination for them.
bool Sprite::canTrim() const {
    return _texture && g_trimming && !_ownProgram &&
           _blend.keepsDestinationForClear(_texture->hasPremultipliedAlpha());
}

Rect Sprite::getDrawnTextureRect() const {
    if (!canTrim()) return _rect;
    const Rect& b = _texture->getAlphaBounds();
    float x0 = std::max(_rect.getMinX(), b.getMinX()), x1 = std::min(_rect.getMaxX(), b.getMaxX());
    float y0 = std::max(_rect.getMinY(), b.getMinY()), y1 = std::min(_rect.getMaxY(), b.getMaxY());
    // The picture has nothing but clear texels in this rectangle; draw takes the empty result as
    // nothing to do.
    if (x1 <= x0 || y1 <= y0) return Rect();
    // A small saving is not worth a draw call of its own (a clipped quad batches only
    // with quads of the same clip); a picture in parts saves enough in its parts.
    const float whole = _rect.size.width * _rect.size.height;
    // The area saved must reach both an eighth of the whole and 4096 square units. A 256 x 256
    // rectangle trimmed to 256 x 240 saves 4096, under its eighth of 8192, so it stays whole;
    // trimmed to 256 x 128 it saves 32768 and is cut.
    const float left = whole - (x1 - x0) * (y1 - y0);
    if ((left < whole / 8 || left < 64 * 64) && _texture->getAlphaParts().empty()) return _rect;
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Sprite::getOpaqueTextureRect() const {
    if (!_texture || !g_trimming || _ownProgram || getDisplayedOpacity() != 255) return Rect();
    // Alpha 1 must leave nothing of the destination: its factor ONE_MINUS_SRC_ALPHA, and the
    // source taken whole (ONE, or SRC_ALPHA which is then 1).
    constexpr uint32_t kOne = 1, kSrcAlpha = 0x0302, kOneMinusSrcAlpha = 0x0303;
    if (_blend.dst != kOneMinusSrcAlpha || (_blend.src != kOne && _blend.src != kSrcAlpha))
        return Rect();
    const Rect& b = _texture->getOpaqueBounds();
    float x0 = std::max(_rect.getMinX(), b.getMinX()), x1 = std::min(_rect.getMaxX(), b.getMaxX());
    float y0 = std::max(_rect.getMinY(), b.getMinY()), y1 = std::min(_rect.getMaxY(), b.getMaxY());
    if (x1 <= x0 || y1 <= y0) return Rect();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

namespace {

// The world corners of a rectangle of the texture (design units) drawn by a sprite of this
// rect, content size and flips (texture rows run down, content y up).
void cornersOf(const Rect& part, const Rect& rect, const Size& content, bool flipX, bool flipY,
               const Mat4& transform, Vec3* out) {
    // Example: rect (10, 20) of 100 x 50 at content size 100 x 50, part (20, 30) of 30 x 10. x
    // runs from 10 to 40 and y from 30 to 40, measured up from the bottom. The divisions need a
    // rect with nonzero sides; draw calls this only with a nonempty part of it.
    const float w = content.width, h = content.height;
    const float sx = w / rect.size.width, sy = h / rect.size.height;
    float x0 = (part.getMinX() - rect.getMinX()) * sx, x1 = (part.getMaxX() - rect.getMinX()) * sx;
    float y0 = (rect.getMaxY() - part.getMaxY()) * sy, y1 = (rect.getMaxY() - part.getMinY()) * sy;
    // Mirrors within the content, so 10 and 40 become 90 and 60. x0 is then the larger, and the
    // output corners change sides.
    if (flipX) x0 = w - x0, x1 = w - x1;
    if (flipY) y0 = h - y0, y1 = h - y1;
    out[0] = transform.transformPoint(Vec3{x0, y0, 0});
    out[1] = transform.transformPoint(Vec3{x1, y0, 0});
    out[2] = transform.transformPoint(Vec3{x0, y1, 0});
    out[3] = transform.transformPoint(Vec3{x1, y1, 0});
}

}  // namespace

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!renderer || !_texture) return;
    GLProgramState* state = getGLProgramState();
    if (!state) return;
    // At opacity 0 the standard program gives alpha 0 everywhere, which this blend keeps.
    if (getDisplayedOpacity() == 0 && canTrim()) return;
    const Rect drawn = getDrawnTextureRect();
    if (drawn.size.width <= 0 || drawn.size.height <= 0) return;
    // Only an upright sprite covers whole pixel rectangles around its parts.
    const bool upright = transform.m[1] == 0 && transform.m[4] == 0;
    // Four corners for each part, so the texture may list no more than kMostAlphaParts of them.
    Vec3 shown[4 * Texture2D::kMostAlphaParts], opaque[4];
    size_t parts = 0;
    const std::vector<Rect>& pieces = _texture->getAlphaParts();
    // In parts where the picture leaves much of its bounds clear.
    const bool inParts = upright && !pieces.empty() && canTrim();
    // If neither holds, parts stays 0 and the renderer gets a null clip, meaning the quad is drawn
    // whole.
    if (inParts || !(drawn == _rect)) {
        if (inParts) {
            for (const Rect& part : pieces) {
                float x0 = std::max(drawn.getMinX(), part.getMinX());
                float x1 = std::min(drawn.getMaxX(), part.getMaxX());
                float y0 = std::max(drawn.getMinY(), part.getMinY());
                float y1 = std::min(drawn.getMaxY(), part.getMaxY());
                // A part outside the drawn rectangle is skipped without using a slot, so shown
                // stays packed.
                if (x1 <= x0 || y1 <= y0) continue;
                cornersOf(Rect(x0, y0, x1 - x0, y1 - y0), _rect, _contentSize, _flippedX, _flippedY,
                          transform, shown + 4 * parts);
                ++parts;
            }
            if (parts == 0) return;
        } else {
            // A turned sprite, or a picture without parts, is clipped to the single trimmed
            // rectangle.
            cornersOf(drawn, _rect, _contentSize, _flippedX, _flippedY, transform, shown);
            parts = 1;
        }
    }
    const Rect hides = getOpaqueTextureRect();
    const bool hiding = upright && hides.size.width > 0 && hides.size.height > 0;
    if (hiding) cornersOf(hides, _rect, _contentSize, _flippedX, _flippedY, transform, opaque);
    // The quad is always the full one; the count is passed as 1 even when there is no clip list.
    renderer->addQuad(makeQuad(transform), _texture.get(), state, _blend, parts ? shown : nullptr,
                      hiding ? opaque : nullptr, parts ? parts : 1);
}

void Sprite::describe(NodeDescription& d) const {
    Node::describe(d);
    d.set("picture", Value(_pictureName));
    // Only a picture drawn finer than its design size says so: the texels it shows.
    if (_texture && _texture->getPixelScale() != 1) {
        // Texels are design units times the scale, rounded to the nearest: a width of 33 at scale
        // 1.5 is 49.5 and is reported as 50.
        const double s = _texture->getPixelScale();
        d.set("texels", Value(ValueVector{Value(static_cast<int>(std::lround(_rect.size.width * s))),
                                          Value(static_cast<int>(std::lround(_rect.size.height * s)))}));
    }
}

}  // namespace lace
