// The browser's camera for the photo booth, behind the four host calls the game's camera
// bridge makes ("openCamera", "closeCamera", "switchCamera", "capture").
//
// open asks for the camera (the browser asks the player once) and shows its live picture
// behind the game: frames are then cleared transparent. capture saves the live picture as
// a JPEG in the memory file system; without a live picture (no camera, or the player said
// no) it asks the player for a picture file instead; without one of those either (no file
// chosen, or the page may not open the chooser) the studio backdrop, the church picture of
// the asset pack, is the picture. Each capture ends in one report, on the main thread
// between two frames, with the picture's path: that report goes to the game's camera
// entry, which stores the path and queues the message its main-loop queue hands to the
// booth in the next frame.
#pragma once

#include <functional>
#include <string>

namespace orvanta::web {

class WebCamera {
public:
    static void open();
    static void close();
    static void switchFacing();
    static void capture();

    // Where a capture is reported: (whether a picture was saved, its path).
    using Report = std::function<void(bool ok, const std::string& path)>;
    static void setReport(Report report);

    // From the page.
    static void liveChanged(bool live);
    static void reported(bool ok, const std::string& path, const std::string& source);

    static constexpr const char* kBackdrop = "/assets/images/bg/weddingbk.jpg";
};

}  // namespace orvanta::web
