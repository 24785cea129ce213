/*
 * Keeps paths, textures and refusals in three lists that share one index, which must also be the
 * tag of the item's button. getItem builds a frame and adds a thumbnail only if its texture is
 * already there; showThumbnailsInView fills and empties the texture entries by how far each button
 * is from the view.
 */
#include "widgets/FavoriteAdapter.h"

#include <cmath>

#include "widgets/Button.h"
#include "widgets/ItemList.h"

namespace {

// A full-screen picture's thumbnail at 0.27 with a 50-unit margin: the cell's height.
float cellHeight() {
    return lace::Director::getInstance()->getVisibleSize().height * 0.27f + 50;
}

constexpr float kFrameHeight = 327;
constexpr int kThumbnailTag = 1;

}  // namespace

FavoriteAdapter* FavoriteAdapter::create(const std::vector<std::string>& paths) {
    auto* adapter = new FavoriteAdapter();
    adapter->_names = paths;
    adapter->_textures.resize(paths.size());
    adapter->_refused.assign(paths.size(), false);
    adapter->autorelease();
    return adapter;
}

lace::Size FavoriteAdapter::thumbnailBox() {
    const lace::Size visible = lace::Director::getInstance()->getVisibleSize();
    return lace::Size(std::ceil(visible.width * 0.27f), std::ceil(visible.height * 0.27f));
}

Button* FavoriteAdapter::getItem(int index) {
    if (index < 0 || index >= getCount()) return nullptr;
    Button* frame = Button::createWithCache("icon_frame0_ipad.png");
    if (!frame) return nullptr;
    // With a visible height of 1000 the cell is 320 high, so the scale is 320 / 327, about 0.98.
    frame->setScaleY(cellHeight() / kFrameHeight);
    if (lace::Texture2D* texture = _textures[index].get()) showThumbnail(frame, texture);
    return frame;
}

void FavoriteAdapter::showThumbnail(Button* frame, lace::Texture2D* texture) {
    lace::Sprite* thumbnail = lace::Sprite::createWithTexture(texture);
    if (!thumbnail) return;
    const lace::Size size = frame->getContentSize();
    thumbnail->setPosition(size.width * 0.5f, size.height * 0.52f);
    // Cancels the frame's vertical stretch, which the child would otherwise inherit.
    thumbnail->setScaleY(1 / frame->getScaleY());
    thumbnail->setTag(kThumbnailTag);
    frame->addChild(thumbnail, 0);
}

Button* FavoriteAdapter::itemButton(int index) const {
    if (!_list) return nullptr;
    for (const lace::RefPtr<Button>& button : _list->getButtons())
        if (button && button->getTag() == index) return button.get();
    return nullptr;
}

void FavoriteAdapter::showThumbnailsInView() {
    if (!_list) return;
    const float view = _list->getViewSize().height;
    // Collapsed behind the large picture: nothing comes into view, nothing need go.
    if (view <= 0) return;
    const float offset = _list->getContentOffset().y;
    const lace::Size box = thumbnailBox();
    int decodes = 0;
    for (const lace::RefPtr<Button>& button : _list->getButtons()) {
        const int i = button ? button->getTag() : -1;
        if (i < 0 || i >= getCount()) continue;
        // The item in the view's own coordinates: anchored at its top left.
        const float top = button->getPositionY() + offset;
        const float bottom = top - button->getContentSize().height * button->getScaleY();
        // The gap between the two limits keeps small scrolls from dropping a thumbnail and
        // decoding it again. For a view 1000 high, decoding needs bottom below 1500 and top above
        // -500, while dropping needs bottom above 2000 or top below -1000; in between nothing
        // changes.
        const bool near = bottom < view * 1.5f && top > -view * 0.5f;
        const bool far = bottom > view * 2 || top < -view;
        if (far && _textures[i]) {
            // Both go together: the empty entry lets the item be decoded again, and a child left
            // behind would end up under a second one.
            button->removeChildByTag(kThumbnailTag, true);
            _textures[i] = nullptr;
        } else if (near && !_textures[i] && !_refused[i] && decodes < kDecodesPerFrame) {
            // Counted before the result is known, so failed pictures use up the budget too.
            ++decodes;
            ++_decodes;
            lace::Image* image = lace::Image::createWithOutsideFile(
                _names[i], static_cast<int>(box.width), static_cast<int>(box.height));
            lace::Texture2D* texture = image ? lace::Texture2D::createWithImage(image) : nullptr;
            if (!texture) {
                _refused[i] = true;
                continue;
            }
            _textures[i] = texture;
            showThumbnail(button.get(), texture);
        }
    }
}

void FavoriteAdapter::deleteTex(int index) {
    if (index < 0 || index >= getCount()) return;
    // All three lists must lose the same index, or later items would show another picture's
    // texture. The buttons' tags are not touched here.
    _textures.erase(_textures.begin() + index);
    _refused.erase(_refused.begin() + index);
    _names.erase(_names.begin() + index);
}
