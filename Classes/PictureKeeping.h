// A picture of the wedding kept for the player, as the ceremony and the photo booth keep
// theirs: in the album or in the favorites, with a notice on the host of how it went.
#pragma once

#include <functional>

#include "lace/lace.h"

namespace PictureKeeping {

// The picture is read at once; it is encoded and written on the engine's worker, and the
// notice comes up on the main thread once it is kept or has failed (lace::Worker says when).
// Into the album ("Orvanta"); `told` runs once the notice is up.
void toAlbum(lace::RenderTexture* picture, std::function<void()> told = {});
// Into the favorites ("Orvanta").
void toFavorites(lace::RenderTexture* picture);

}  // namespace PictureKeeping
