/*
 * Builds autoreleased frames over a texture, either one the caller holds or one fetched by name
 * through the texture cache, and returns null when there is none.
 */
#include "lace/scene/SpriteFrame.h"

#include "lace/renderer/Texture2D.h"
#include "lace/renderer/TextureCache.h"

namespace lace {

SpriteFrame::~SpriteFrame() = default;

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    SpriteFrame* frame = createWithTexture(texture, rect);
    // Replaces the path taken from the texture with the name the caller asked for.
    frame->_fileName = filename;
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame();
    frame->_texture = texture;
    frame->_rect = rect;
    frame->_fileName = texture->getFilePath();
    frame->autorelease();
    return frame;
}

}  // namespace lace
