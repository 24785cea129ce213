// The gallery's grid items: one framed thumbnail per favorite, each frame stretched to the
// thumbnail's height. Thumbnails come from the player's storage, not the asset pack: each
// is decoded only when its item comes into the grid's view (showThumbnailsInView, every
// frame), fitted into the thumbnail's box while it decodes and under the bounds of
// pictures from outside, and let go again once its item is far out of view; so opening a
// gallery of a hundred favorites costs what the few in view cost.
#pragma once

#include <string>
#include <vector>

#include "widgets/ItemAdapter.h"

class FavoriteAdapter : public ItemAdapter {
public:
    // Never null, as every adapter.
    [[nodiscard]] static FavoriteAdapter* create(const std::vector<std::string>& paths);

    // "icon_frame0_ipad.png" stretched to (H x 0.27 + 50) tall, thumbnail i inside it when
    // it is decoded, not stretched itself.
    [[nodiscard]] Button* getItem(int index) override;
    // Texture and path i leave the lists; the rest keep their order.
    void deleteTex(int index);

    // Decodes the thumbnails of the items in the grid's view or about to come into it (at
    // most kDecodesPerFrame a call) and lets go of those more than a view away.
    void showThumbnailsInView();
    static constexpr int kDecodesPerFrame = 6;
    // What a thumbnail is fitted into, in design units: the visible area at 0.27, the
    // thumbnail of a full-screen picture.
    static lace::Size thumbnailBox();

    // Null where a thumbnail is not decoded now, or cannot be.
    const std::vector<lace::RefPtr<lace::Texture2D>>& getTextures() const { return _textures; }
    int getDecodeCount() const { return _decodes; }

protected:
    FavoriteAdapter() = default;
    Button* itemButton(int index) const;
    void showThumbnail(Button* frame, lace::Texture2D* texture);

    std::vector<lace::RefPtr<lace::Texture2D>> _textures;
    std::vector<bool> _refused;  // cannot be decoded: not tried again while the gallery is open
    int _decodes = 0;
};
