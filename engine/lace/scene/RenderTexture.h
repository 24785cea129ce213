// A picture the game draws into: a framebuffer with a texture of its own.
//
// How it works: between begin() and end() every node visited draws into the
// texture, through a projection of its own that maps one design unit to one
// pixel, whatever the frame's scale (a 637 x 913 render texture holds 637 x
// 913 design units). begin() and end() execute what was queued before them,
// so when end() returns the texture holds the picture. The texture holds
// premultiplied colour and is flagged so; newImage() reads it back upright.
//
// As a node it draws its sprite (getSprite()), centred on the node's origin; the texture's
// alpha bounds are the pixels drawn into since the last clear to transparent black, so a
// canvas is drawn over what has been painted on it.
#pragma once

#include <cstdint>
#include <string>

#include "lace/base/Color.h"
#include "lace/renderer/Renderer.h"
#include "lace/scene/Node.h"

namespace lace {

class Image;
class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    // RGBA8 of width x height pixels (at least 1 x 1), cleared to transparent black;
    // depthStencil adds a packed depth and stencil buffer. Null and a log line on failure.
    [[nodiscard]] static RenderTexture* create(int width, int height, bool depthStencil = false);
    ~RenderTexture() override;

    [[nodiscard]] bool initWithWidthAndHeight(int width, int height, bool depthStencil = false);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depth, int stencil);
    void end();
    // Clears to the colour now (a begin with clear and an end).
    void clear(float r, float g, float b, float a);
    bool isBegun() const { return _begun; }

    Sprite* getSprite() const { return _sprite; }
    Texture2D* getTexture() const;
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }

    // An upright copy (row 0 at the top), premultiplied and flagged; the caller releases it.
    // Null when it cannot be read.
    [[nodiscard]] Image* newImage();
    // One pixel, x and y from the bottom-left corner; transparent black outside.
    Color4B readPixel(int x, int y);
    // A relative name goes into the writable directory; .png keeps alpha when isRGBA.
    // The file exists when this returns true.
    [[nodiscard]] bool saveToFile(const std::string& fileName, bool isRGBA = true);

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    RenderTexture() = default;

private:
    void destroy();

    uint32_t _framebuffer = 0;
    uint32_t _depthStencil = 0;
    uint64_t _generation = 0;
    int _width = 0;
    int _height = 0;
    bool _begun = false;
    // The pixels that may hold anything but transparent black (see Renderer::pushTarget):
    // the texture's alpha bounds follow them, so its sprite draws only what was painted.
    ClipState _painted;
    Sprite* _sprite = nullptr;  // retained
};

}  // namespace lace
