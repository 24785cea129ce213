// JPEG bytes through the decoder every photo is read with (the camera's picture, the
// backgrounds). A picture that decodes is whole and opaque, and Image takes it too.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "lace/lace.h"
#include "lace/platform/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    std::string error;
    bool decoded = lace::codec::decodeJpeg(data, size, &rgba, &w, &h, &error);

    lace::RefPtr<lace::Image> image = lace::adopt(new lace::Image());
    bool viaImage = image->initWithImageData(data, size);
    if (lace::codec::sniff(data, size) == lace::codec::FileKind::JPG)
        FUZZ_CHECK(viaImage == decoded);
    if (!decoded) return 0;
    FUZZ_CHECK(lace::Image::isSizeAllowed(w, h));
    FUZZ_CHECK(rgba.size() == size_t(w) * size_t(h) * 4);
    for (size_t i = 3; i < rgba.size(); i += 4)
        FUZZ_CHECK(rgba[i] == 255);
    return 0;
}
