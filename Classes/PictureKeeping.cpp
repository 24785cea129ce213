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
    lace::Image* image = picture ? picture->newImage() : nullptr;
    SystemBridge::saveToAlbum(
        image,
        [image, told = std::move(told)](bool ok) {
            if (image) image->release();
            notice(ok ? "Your Orvanta picture has been added to your album" : kSaveFailed);
            if (told) told();
        },
        kFolder);
}

void toFavorites(lace::RenderTexture* picture) {
    const bool ok = Favorites::getInstance().saveToFavorite(picture, kFolder);
    notice(ok ? "Your picture has been added to your favorites" : kSaveFailed);
}

}  // namespace PictureKeeping
