// A textured rectangle. Its content size is the frame's rectangle, in the texture's design
// units (texels over its pixel scale), so a picture drawn finer keeps its size.
//
// Colour and opacity tint the vertices; with a premultiplied texture the
// vertex colour is premultiplied too, so the texture's default blend (ONE,
// ONE_MINUS_SRC_ALPHA) stays right. The sprite draws through its program
// state: the shared standard one, or one of its own once a program is set.
//
// Only the part of the rectangle inside the texture's alpha bounds is drawn (the
// rest holds texels of alpha 0, which the standard program under a blend that
// keeps the destination for them would not change): the quad is queued whole and
// clipped to that part, so what is drawn is exactly what the whole quad draws.
// Sizes, hit tests and describe still see the whole rectangle.
#pragma once

#include <string>

#include "lace/base/Color.h"
#include "lace/renderer/Renderer.h"
#include "lace/scene/Node.h"

namespace lace {

class GLProgram;
class GLProgramState;
class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    ~Sprite() override;

    // An empty sprite: no texture, draws nothing.
    [[nodiscard]] static Sprite* create();
    // Through the texture cache; null and a log line when the picture cannot be loaded.
    [[nodiscard]] static Sprite* create(const std::string& filename);
    [[nodiscard]] static Sprite* create(const std::string& filename, const Rect& rect);
    [[nodiscard]] static Sprite* createWithTexture(Texture2D* texture);
    [[nodiscard]] static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    [[nodiscard]] static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    [[nodiscard]] bool init() override;
    [[nodiscard]] bool initWithFile(const std::string& filename);
    [[nodiscard]] bool initWithTexture(Texture2D* texture, const Rect& rect);
    [[nodiscard]] bool initWithSpriteFrame(SpriteFrame* frame);

    // The texture alone; the rectangle stays unless there was none, then it is the whole
    // texture. The blend follows the texture's alpha (the policy) unless set explicitly.
    void setTexture(Texture2D* texture);
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return _texture.get(); }
    // The texture's design units, origin top left; the content size becomes the rectangle's
    // size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return _rect; }
    // Shows the frame (texture, rectangle, picture name); position and z-order stay.
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& filename);
    // A new frame of what is shown now, autoreleased.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return _blend; }

    // A program state of the sprite's own for program (uniform values of one sprite never
    // touch another's).
    void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const;
    void setGLProgramState(GLProgramState* state);
    // A standard sprite's is the shared standard state: set values on a state of its own.
    GLProgramState* getGLProgramState() const;

    // The file name the shown frame was made from, "" for textures made in memory.
    const std::string& getPictureName() const { return _pictureName; }

    // The quad as the renderer gets it for this world transform.
    V3F_C4B_T2F_Quad makeQuad(const Mat4& transform) const;
    // The part of the texture rectangle that is drawn (design units): the whole rectangle
    // when trimming would not pay, empty when nothing of the picture shows.
    Rect getDrawnTextureRect() const;
    // The part of the texture rectangle this sprite paints opaquely, hiding whatever was
    // drawn below (design units; empty when none, or trimming is off): the texture's opaque
    // bounds, at full opacity, through the standard program, under a blend that keeps nothing
    // of the destination where alpha is 1.
    Rect getOpaqueTextureRect() const;

    // Trimming on (the default) or off for every sprite: benchmarks compare the two.
    static void setTrimming(bool on);
    static bool isTrimming();

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void describe(NodeDescription& d) const override;

protected:
    Sprite();
    // Whether texels of alpha 0 may be left out (see the head of this file).
    bool canTrim() const;

    RefPtr<Texture2D> _texture;
    mutable RefPtr<GLProgramState> _programState;
    Rect _rect;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _blendSet = false;
    bool _ownProgram = false;  // set by hand: never replaced by the standard one
    bool _flippedX = false;
    bool _flippedY = false;
    std::string _pictureName;
};

}  // namespace lace
