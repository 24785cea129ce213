// The host's camera class as the game reaches it: static methods without arguments or
// result ("openCamera", "closeCamera", "switchCamera", "capture"), looked up by name on
// every call. A host installs one form: the Android one over JNI when a Java VM loads the
// game, the desktop one in the orvanta program. Without one every lookup finds nothing.
#pragma once

#include <functional>

class CameraHost {
public:
    virtual ~CameraHost() = default;
    // The host's method of that name, or an empty function when it has none.
    virtual std::function<void()> findStaticMethod(const char* name) = 0;

    // Takes ownership; the form installed before is destroyed.
    static void install(CameraHost* host);
    static CameraHost* getInstalled();
    static std::function<void()> find(const char* name);
};
