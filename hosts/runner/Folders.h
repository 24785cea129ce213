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
// writer's in flight) in the data folder, the storage folder and the storage's folders
// one level down (album and favorites); the count removed.
int sweepStaleTempFiles(const std::string& dataDir, const std::string& storageDir);

}  // namespace orvanta
