#include "lace/view/WindowSystem.h"

#include <dlfcn.h>

namespace lace {

WindowView::~WindowView() = default;
WindowSystem::~WindowSystem() = default;

WindowSystem* WindowSystem::load(std::string* error) {
    static WindowSystem* system = nullptr;
    static std::string failure;
    if (!system && failure.empty()) {
        // Beside lace, installed (lib/orvanta) or in the build tree alike.
        Dl_info self{};
        std::string path = kLibrary;
        if (dladdr(reinterpret_cast<void*>(&WindowSystem::load), &self) && self.dli_fname) {
            std::string lace = self.dli_fname;
            auto slash = lace.rfind('/');
            if (slash != std::string::npos) path = lace.substr(0, slash + 1) + kLibrary;
        }
        void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        auto entry = lib ? reinterpret_cast<WindowSystemEntry>(dlsym(lib, kEntry)) : nullptr;
        if (entry) system = entry();
        if (!system) {
            const char* why = dlerror();
            failure = "cannot load the window library " + path + ": " +
                      (why ? why : "it hands out no window system");
        }
    }
    if (!system && error) *error = failure;
    return system;
}

}  // namespace lace
