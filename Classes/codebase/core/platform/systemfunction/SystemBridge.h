// What the screens ask of the host: a stateless facade, kept by value, over the
// installed SystemFunctionManager.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lace {
class Image;
}

class SystemBridge {
public:
    // A writable directory of the host's shared storage; "" without a bridge.
    static std::string getSDCardPath();
    static void refreshDCIM(const std::string& path);
    static void showMoreGame();
    // Whether the installed host has a more-games page (false without a host).
    static bool hasMoreGames();
    // The mode is the caller's; the host shows one kind of popup.
    static void showNewsPopup(int mode = 0);

    // Writes the image as a JPEG into storage/folder on the engine's worker, tells `done` on
    // the main thread (lace::Worker says when), then has the album refreshed. Never
    // overwrites an earlier picture.
    static void saveToAlbum(lace::Image* image, const std::function<void(bool)>& done,
                            const std::string& folder);
    // The album copies this process wrote, in order (what a run checks it wrote).
    static const std::vector<std::string>& getAlbumCopies();
    // The free file name for a picture taken at the given millisecond clock value in
    // `dir`: the wrapped 32-bit value as an unsigned decimal (never a leading minus),
    // counting on while anything has the name.
    static std::string freePictureName(const std::string& dir, int64_t clockMs,
                                       const char* extension);
    // The same, free in every one of `dirs` (a picture and its thumbnail share a name).
    static std::string freePictureName(const std::vector<std::string>& dirs, int64_t clockMs,
                                       const char* extension);
};
