/*
 * Loads the window library on first use and keeps its WindowSystem, or the reason there is none,
 * for the process.
 */
#include "lace/view/WindowSystem.h"

#include <dlfcn.h>

#include "lace/platform/Libraries.h"

namespace lace {

WindowView::~WindowView() = default;
WindowSystem::~WindowSystem() = default;

WindowSystem* WindowSystem::load(std::string* error) {
    static WindowSystem* system = nullptr;
    static std::string failure;
    // A recorded failure also stops further attempts; later callers get the same text.
    if (!system && failure.empty()) {
        std::string why;
        // Never closed, since the returned object's code lives in it.
        void* lib = openBesideLace(kLibrary, &why);
        auto entry = lib ? reinterpret_cast<WindowSystemEntry>(dlsym(lib, kEntry)) : nullptr;
        if (entry) system = entry();
        if (!system)
            failure = "cannot load the window library: " +
                      (lib ? std::string("it hands out no window system") : why);
    }
    if (!system && error) *error = failure;
    return system;
}

}  // namespace lace
