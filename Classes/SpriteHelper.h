// Sprites for large one-off pictures: the texture is decoded on every call and
// never enters the texture cache, so it is freed with its sprite.
#pragma once

#include "lace/lace.h"

class SpriteHelper {
public:
    // Null when the file is missing or cannot be decoded.
    static lace::Sprite* spriteCreateWithNoCache(const char* path);
};
