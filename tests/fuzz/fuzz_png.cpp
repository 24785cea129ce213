// PNG bytes through the decoder every picture is read with. A picture that decodes is
// whole, and survives the engine's own encode and a second decode byte for byte (small
// ones: encoding is the slow half); Image, which premultiplies, takes it too.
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
    bool decoded = lace::codec::decodePng(data, size, &rgba, &w, &h, &error);

    lace::RefPtr<lace::Image> image = lace::adopt(new lace::Image());
    bool viaImage = image->initWithImageData(data, size);
    if (lace::codec::sniff(data, size) == lace::codec::FileKind::PNG)
        FUZZ_CHECK(viaImage == decoded);
    if (!decoded) return 0;
    FUZZ_CHECK(lace::Image::isSizeAllowed(w, h));
    FUZZ_CHECK(rgba.size() == size_t(w) * size_t(h) * 4);
    FUZZ_CHECK(image->getWidth() == w && image->getHeight() == h);

    if (size_t(w) * size_t(h) > 256 * 256) return 0;
    std::vector<unsigned char> png, again;
    FUZZ_CHECK(
        lace::codec::encodePng(rgba.data(), w, h, 4, lace::codec::fastPngSettings(), &png, &error));
    int w2 = 0, h2 = 0;
    FUZZ_CHECK(lace::codec::decodePng(png.data(), png.size(), &again, &w2, &h2, &error));
    FUZZ_CHECK(w2 == w && h2 == h && again == rgba);
    return 0;
}
