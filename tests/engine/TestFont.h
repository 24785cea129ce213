// What the text tests share: a TrueType font that is on every build machine (Debian's DejaVu,
// or the Comic Neue that scripts/install-deps.sh installs), and a text's words.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

inline std::string testFontPath() {
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf",
                          "/usr/share/fonts/truetype/comic-neue/ComicNeue-Regular.ttf"}) {
        if (std::filesystem::exists(p)) return p;
    }
    return "";
}

// The words of a text, in order, whatever spaces or line breaks stand between them.
inline std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> w;
    std::string t;
    while (in >> t)
        w.push_back(t);
    return w;
}
