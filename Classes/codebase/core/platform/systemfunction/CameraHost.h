// The host's camera class as the game reaches it: static methods without arguments or
// result ("openCamera", "closeCamera", "switchCamera", "capture"), looked up by name on
// every call. A host installs one form: the Android one over JNI when a Java VM loads the
// game, the desktop one in the orvanta program. Without one every lookup finds nothing.
#pragma once

#include <functional>
#include <string>

class CameraHost {
public:
    virtual ~CameraHost() = default;
    // The host's method of that name, or an empty function when it has none.
    virtual std::function<void()> findStaticMethod(const char* name) = 0;
    // Main thread. The picture a capture would take now, for the booth to show before the
    // shutter where no live picture shows behind the game; "" where one does, or the host
    // cannot tell (a device camera shows its own).
    virtual std::string stillPicture() { return ""; }
    // Main thread. Whether the player can give the camera a picture by dropping a file on
    // the game's window.
    virtual bool takesDroppedPictures() { return false; }

    // Takes ownership; the form installed before is destroyed.
    static void install(CameraHost* host);
    static CameraHost* getInstalled();
    static std::function<void()> find(const char* name);
    // The installed host's answers; "" and false without one.
    static std::string findStillPicture();
    static bool findTakesDroppedPictures();
};
