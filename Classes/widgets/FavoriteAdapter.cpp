#include "widgets/FavoriteAdapter.h"

#include "InitBgImage.h"
#include "widgets/Button.h"

namespace {

// A full-screen picture's thumbnail at 0.27 with a 50-unit margin: the cell's height.
float cellHeight() {
    return lace::Director::getInstance()->getVisibleSize().height * 0.27f + 50;
}

constexpr float kFrameHeight = 327;

}  // namespace

FavoriteAdapter* FavoriteAdapter::create(const std::vector<std::string>& paths) {
    auto* adapter = new FavoriteAdapter();
    adapter->_names = paths;
    for (const std::string& path : paths)
        adapter->_textures.emplace_back(InitBgImage::getInstance().createBgTextureUncached(path.c_str()));
    adapter->autorelease();
    return adapter;
}

Button* FavoriteAdapter::getItem(int index) {
    if (index < 0 || index >= getCount()) return nullptr;
    Button* frame = Button::createWithCache("icon_frame0_ipad.png");
    if (!frame) return nullptr;
    const float stretch = cellHeight() / kFrameHeight;
    frame->setScaleY(stretch);
    if (lace::Texture2D* texture = _textures[index].get()) {
        if (lace::Sprite* thumbnail = lace::Sprite::createWithTexture(texture)) {
            const lace::Size size = frame->getContentSize();
            thumbnail->setPosition(size.width * 0.5f, size.height * 0.52f);
            thumbnail->setScaleY(1 / stretch);
            frame->addChild(thumbnail, 0);
        }
    }
    return frame;
}

void FavoriteAdapter::deleteTex(int index) {
    if (index < 0 || index >= getCount()) return;
    _textures.erase(_textures.begin() + index);
    _names.erase(_names.begin() + index);
}
