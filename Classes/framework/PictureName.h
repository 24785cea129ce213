// Picture file names built from a printf pattern and one or two indexes
// ("dress%d_h.png", "famale_hair/f_hair%d_%d.png").
#pragma once

#include <cstdio>
#include <string>

inline std::string pictureName(const char* pattern, int a, int b = 0) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}
