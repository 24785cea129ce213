// The favorites: pictures the player keeps inside the game (the ceremony, a photo-booth
// picture), each a full-size PNG with a small PNG thumbnail of the same name on the host's
// shared storage S, under the game's folder N:
//   S/N/fav/<t>.png            the picture, without alpha, upright
//   S/N/fav/thumbnail/<t>.png  the thumbnail, the picture at the thumbnail scale
// t is the wrapping 32-bit millisecond clock, unsigned (older runs wrote it signed: those
// names list as any other); a name taken in either folder, now or by another run while this
// one writes, moves on to the next free number, so a favorite is never overwritten. A
// favorite is kept whole or not at all: when its thumbnail cannot be written the picture
// goes again, and what a kill between the two writes leaves the next start removes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lace/lace.h"

class Favorites {
public:
    static Favorites& getInstance();

    void setThumbScale(float scale) { _thumbScale = scale; }
    float getThumbScale() const { return _thumbScale; }

    // Reads the picture and draws its thumbnail now; both are encoded and written on the
    // engine's worker, and `done` hears on the main thread whether both were written (see
    // lace::Worker for when). Saves finish, and are told, in the order they were asked for.
    void saveToFavorite(lace::RenderTexture* picture, const std::string& folder,
                        std::function<void(bool)> done);
    // The same, waited for: true when both were written.
    [[nodiscard]] bool saveToFavorite(lace::RenderTexture* picture, const std::string& folder);
    // Appends, for each listed thumbnail whose picture exists, the picture and the thumbnail:
    // position i of both lists names the same favorite.
    void obtainFavoritePaths(std::vector<std::string>& pictures,
                             std::vector<std::string>& thumbnails, const std::string& folder);
    // Appends the regular files of dir named "*.png" or "*.jpg" (exact case), in directory order.
    void getFilesPathByDir(const std::string& dir, std::vector<std::string>& out);
    void deleteFile(const std::string& path);
    // The pictures this process saved as favorites, in order (what a run checks it wrote).
    const std::vector<std::string>& getSavedPictures() const { return _saved; }

    // S/N/fav and S/N/fav/thumbnail; "" when the host gives no storage path.
    static std::string favoriteDir(const std::string& folder);
    static std::string thumbnailDir(const std::string& folder);

private:
    Favorites() = default;
    // The worker's part: both encoded, then written as the header says, the picture's name
    // moving on from clockMs. The picture's path, or "" when it was not kept.
    static std::string write(const lace::Image* full, const lace::Image* small,
                             const std::string& gameDir, int64_t clockMs);

    float _thumbScale = 0.25f;
    std::vector<std::string> _saved;
};
