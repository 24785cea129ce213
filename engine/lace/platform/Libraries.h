// The program's own libraries that are loaded on demand (the window library, a host's own)
// lie beside lace: lib/ in the build tree, lib/orvanta installed. They are opened by their
// full path there, so neither the loader's search order nor a sanitizer's interception of
// dlopen (which hides the caller's RUNPATH) decides which file is loaded.
#pragma once

#include <string>

namespace lace {

// A handle from dlopen (RTLD_NOW, its symbols kept local), or null with the reason in
// *error (the loader's, naming the file).
void* openBesideLace(const std::string& fileName, std::string* error);

}  // namespace lace
