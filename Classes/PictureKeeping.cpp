/*
 * Hands a drawn picture to the album or to the favorites and tells the player in a dialog how it
 * went. Both ways report through a callback, so the notice comes when the result is known.
 */
#include "PictureKeeping.h"

#include "Favorites.h"
#include "GameControl.h"
#include "codebase/core/platform/systemfunction/SystemBridge.h"

namespace PictureKeeping {

namespace {

constexpr const char* kFolder = "Orvanta";
constexpr const char* kSaveFailed =
    "Pictrue was unable to be saved. Please check your device storage and try again";

void notice(const char* text) {
    if (!GameControl::getInstance().showDialog(text, -1, nullptr, false))
        lace::log("PictureKeeping: no dialog to say \"%s\"", text);
}

}  // namespace

void toAlbum(lace::RenderTexture* picture, std::function<void()> told) {
    // newImage hands over ownership, which adopt takes up; without a picture the image stays null.
    lace::RefPtr<lace::Image> image =
        picture ? lace::adopt(picture->newImage()) : lace::RefPtr<lace::Image>();
    SystemBridge::saveToAlbum(
        image.get(),
        [told = std::move(told)](bool ok) {
            notice(ok ? "Your Orvanta picture has been added to your album" : kSaveFailed);
            // Optional, and run after the notice for success and failure alike.
            if (told) told();
        },
        kFolder);
}

void toFavorites(lace::RenderTexture* picture) {
    Favorites::getInstance().saveToFavorite(picture, kFolder, [](bool ok) {
        notice(ok ? "Your picture has been added to your favorites" : kSaveFailed);
    });
}

}  // namespace PictureKeeping
