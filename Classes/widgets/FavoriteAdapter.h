// The gallery's grid items: one framed thumbnail per favorite. The thumbnails are decoded
// once, when the adapter is made, through the texture cache (under their paths), and each
// item shows its texture in a frame stretched to the thumbnail's height.
#pragma once

#include <string>
#include <vector>

#include "widgets/ItemAdapter.h"

class FavoriteAdapter : public ItemAdapter {
public:
    static FavoriteAdapter* create(const std::vector<std::string>& paths);

    // "icon_frame0_ipad.png" stretched to (H x 0.27 + 50) tall, thumbnail i inside it, not
    // stretched itself.
    Button* getItem(int index) override;
    // Texture and path i leave the lists; the rest keep their order.
    void deleteTex(int index);

    const std::vector<lace::RefPtr<lace::Texture2D>>& getTextures() const { return _textures; }

protected:
    FavoriteAdapter() = default;

    std::vector<lace::RefPtr<lace::Texture2D>> _textures;
};
