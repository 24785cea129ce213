// A rectangle of a texture, and the file name the texture was made from (what
// a sprite showing the frame reports as its "picture").
#pragma once

#include <string>

#include "lace/base/Geometry.h"
#include "lace/base/Ref.h"

namespace lace {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // Through the texture cache; null and a log line when the picture cannot be loaded.
    [[nodiscard]] static SpriteFrame* create(const std::string& filename, const Rect& rect);
    [[nodiscard]] static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return _texture.get(); }
    // In the texture's design units (texels over its pixel scale), origin at the picture's
    // top left.
    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect) { _rect = rect; }
    const std::string& getFileName() const { return _fileName; }

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> _texture;
    Rect _rect;
    std::string _fileName;
};

}  // namespace lace
