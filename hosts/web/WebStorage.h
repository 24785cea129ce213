// Keeps the game's files across visits. They live in the page's memory file system under
// /persist (the data folder and the storage root); the browser's IndexedDB holds a copy,
// mounted there and read back before the program starts. Every change the engine reports
// (each settings flush, each picture saved or deleted) makes the copy stale; after the
// frame in which that happened the copy is written back, one write-back at a time, and a
// change during one starts another when it ends. A page that is being hidden writes back
// at once.
#pragma once

namespace orvanta::web {

class WebStorage {
public:
    static constexpr const char* kRoot = "/persist";
    static constexpr const char* kDataDir = "/persist/data";
    static constexpr const char* kStorageDir = "/persist/storage";

    // Listens to the engine's file changes.
    static void start();
    // Once a frame: writes back a stale copy unless a write-back is running.
    static void afterFrame();
    // The page is being hidden or left.
    static void writeBackNow();
    // From the page, when a write-back ends.
    static void writeBackEnded(bool ok);
};

}  // namespace orvanta::web
