// A TrueType font that is on every build machine (Debian's DejaVu, or the Comic Neue that
// scripts/install-deps.sh installs), for text tests.
#pragma once

#include <filesystem>
#include <string>

inline std::string testFontPath() {
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf",
                          "/usr/share/fonts/truetype/comic-neue/ComicNeue-Regular.ttf"}) {
        if (std::filesystem::exists(p)) return p;
    }
    return "";
}
