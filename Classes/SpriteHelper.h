// Sprites for large one-off pictures: the texture stays out of the texture cache's hold, so
// it is freed with its last sprite. While it lives, another call for the same file shares
// it; only a file no living texture shows (or one saved anew) is decoded.
#pragma once

#include "lace/lace.h"

class SpriteHelper {
public:
    // Null when the file is missing or cannot be decoded.
    [[nodiscard]] static lace::Sprite* spriteCreateWithNoCache(const char* path);
};
