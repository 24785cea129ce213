// A picture of the wedding kept for the player, as the ceremony and the photo booth keep
// theirs: in the album or in the favorites, with a notice on the host of how it went.
#pragma once

#include <functional>

#include "lace/lace.h"

namespace PictureKeeping {

// Into the album ("Orvanta"); `told` runs once the notice is up.
void toAlbum(lace::RenderTexture* picture, std::function<void()> told = {});
// Into the favorites ("Orvanta"); the notice is up when it returns.
void toFavorites(lace::RenderTexture* picture);

}  // namespace PictureKeeping
