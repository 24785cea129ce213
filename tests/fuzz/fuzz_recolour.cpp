// PNG bytes through the recolour tool's own reader, which keeps the straight bytes the
// engine's decoder would premultiply. A picture it reads is whole and within the engine's
// size limit; one it refuses says why.
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzCheck.h"
#include "StraightPng.h"
#include "lace/lace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    if (size == 0) return 0;  // fmemopen wants a buffer
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    FUZZ_CHECK(file != nullptr);
    StraightPicture picture;
    std::string error;
    const bool read = readStraightPng(file, picture, error);
    std::fclose(file);
    if (!read) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(picture.rgba.empty());
        return 0;
    }
    FUZZ_CHECK(lace::Image::isSizeAllowed(picture.width, picture.height));
    FUZZ_CHECK(picture.rgba.size() == size_t(picture.width) * size_t(picture.height) * 4);
    return 0;
}
