// Background textures, through the texture cache (loaded on first use).
#pragma once

#include "lace/lace.h"

class InitBgImage {
public:
    static InitBgImage& getInstance();
    lace::Texture2D* createBgTextureUncached(const char* path);
    lace::Texture2D* addBgImage(const char* path);

private:
    InitBgImage() = default;
};
