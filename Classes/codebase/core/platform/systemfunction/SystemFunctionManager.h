// The process-wide bridge to the host application: the storage location, the photo
// album and the promotion screens. A host installs one form (the Android one over
// JNI from nativeInit, the desktop one from the orvanta program); without one the
// bridge is unusable and every call through SystemBridge is a log line.
#pragma once

#include <mutex>
#include <string>

class SystemFunctionManager {
public:
    virtual ~SystemFunctionManager() = default;

    // Runs `call` with the installed bridge, or returns false (nothing installed).
    template <typename F>
    [[nodiscard]] static bool with(F&& call) {
        std::lock_guard<std::recursive_mutex> lock(mutex());
        if (!s_instance) return false;
        call(*s_instance);
        return true;
    }
    // Takes ownership; the previous bridge is destroyed.
    static void install(SystemFunctionManager* manager);
    static void destroyInstance();
    static bool hasInstance();

    // Empty when the host cannot tell.
    virtual std::string getSdCardPath() = 0;
    virtual void refreshDCIM(const std::string& path) = 0;
    virtual void showMoreGame() = 0;
    // Whether the host has a more-games page to show (a device host's promotion screen); the
    // desktop and the web have none, and the game then shows no button for it.
    virtual bool hasMoreGames() const { return false; }
    virtual void showNewsPopup() = 0;

private:
    static std::recursive_mutex& mutex();
    static SystemFunctionManager* s_instance;
};
