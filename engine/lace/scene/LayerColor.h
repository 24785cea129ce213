// A rectangle of one colour, by default the whole design resolution. Its
// colour is drawn premultiplied with (ONE, ONE_MINUS_SRC_ALPHA), as every
// picture is, so a translucent layer drawn into a render texture leaves
// premultiplied colour there too.
#pragma once

#include "lace/base/Color.h"
#include "lace/scene/Layer.h"

namespace lace {

class GLProgramState;

class LayerColor : public Layer {
public:
    ~LayerColor() override;

    [[nodiscard]] static LayerColor* create();
    [[nodiscard]] static LayerColor* create(const Color4B& color);
    [[nodiscard]] static LayerColor* create(const Color4B& color, float width, float height);

    [[nodiscard]] bool init() override;
    [[nodiscard]] bool initWithColor(const Color4B& color);
    [[nodiscard]] bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    // With a source factor of SRC_ALPHA the colour goes to GL straight, otherwise
    // premultiplied.
    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    LayerColor() = default;

    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace lace
