// The run's data and storage folders at start: one run at a time on a data folder, and
// what killed runs left behind cleared away.
#pragma once

#include <string>

namespace orvanta {

// Takes the data folder for this process (a lock on the folder itself, released when the
// process ends however it ends); false and *error when another run holds it. A file
// system without locks is no reason to refuse: true, unlocked.
[[nodiscard]] bool lockDataFolder(const std::string& dir, std::string* error);

// Removes the temporary files interrupted writes left (FileUtils' rule: none of a live
// writer's in flight; each delete traced) in the data folder and in the game's own folders
// of the shared storage (kStorageFolders: album copies, favorites, their thumbnails), never
// elsewhere in it. Those folders sit in the user's Pictures, where a file of the user's may
// look like a temporary one: there only the temporaries of the names the game saves in
// that folder go (isGamePictureName). The count removed.
int sweepStaleTempFiles(const std::string& dataDir, const std::string& storageDir);
struct StorageFolder {
    const char* path;       // below the storage root
    const char* extension;  // of the pictures the game saves there
};
inline constexpr const char* kFavoriteFolder = "Orvanta/fav";
inline constexpr const char* kThumbnailFolder = "Orvanta/fav/thumbnail";
inline constexpr StorageFolder kStorageFolders[] = {
    {"Orvanta", ".jpg"}, {"Orvanta/fav", ".png"}, {"Orvanta/fav/thumbnail", ".png"}};
// A picture name the game saves: its millisecond stamp in decimal (with a minus before it
// in names that runs before the stamp was unsigned wrote), then the extension.
bool isGamePictureName(const std::string& name, const char* extension);

}  // namespace orvanta
