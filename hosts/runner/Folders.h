// The run's data and storage folders at start: one run at a time on a data folder, and
// what killed runs left behind cleared away.
#pragma once

#include <string>

namespace orvanta {

// Takes the data folder for this process (a lock on the folder itself, released when the
// process ends however it ends); false and *error when another run holds it. A file
// system without locks is no reason to refuse: true, unlocked.
bool lockDataFolder(const std::string& dir, std::string* error);

// Removes the temporary files interrupted writes left (FileUtils' rule: none of a live
// writer's in flight) in the data folder and in the game's own folders of the shared
// storage (kStorageFolders: album copies, favorites, their thumbnails), never elsewhere
// in it (the storage may be the user's Pictures folder); the count removed.
int sweepStaleTempFiles(const std::string& dataDir, const std::string& storageDir);
inline constexpr const char* kStorageFolders[] = {"Orvanta", "Orvanta/fav",
                                                  "Orvanta/fav/thumbnail"};

}  // namespace orvanta
