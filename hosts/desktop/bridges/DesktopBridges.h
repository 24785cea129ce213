// What the orvanta program and the tests that play the game in-process give the game of a
// device host: the bridge (storage path, album, more-games page) and the camera.
#pragma once

#include <string>

// Installs the desktop bridge and camera where no host has installed its own; before the
// game launches. Installing twice changes nothing.
void installDesktopBridges();

// The picture the desktop camera takes (--camera-image, a file dropped on the window);
// false when this build has no game, or a host of its own (a Java VM) has the camera.
[[nodiscard]] bool setDesktopCameraPicture(const std::string& path);

// The webcam the desktop booth shows: a device's path, Webcam::kTestSource, or "" for none;
// false as for the picture.
[[nodiscard]] bool setDesktopWebcam(const std::string& source);
