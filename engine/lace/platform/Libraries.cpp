/*
 * Finds the directory of the binary that holds this very function and opens the requested library
 * from there.
 */
#include "lace/platform/Libraries.h"

#include <dlfcn.h>

namespace lace {

void* openBesideLace(const std::string& fileName, std::string* error) {
    std::string path = fileName;
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&openBesideLace), &self) && self.dli_fname) {
        const std::string lace = self.dli_fname;
        const auto slash = lace.rfind('/');
        // From /a/b/liblace.so, "x.so" becomes /a/b/x.so; without a slash the bare name is kept.
        if (slash != std::string::npos) path = lace.substr(0, slash + 1) + fileName;
    }
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib && error) {
        const char* why = dlerror();
        *error = why ? why : "cannot load " + path;
    }
    return lib;
}

}  // namespace lace
