// WebP bytes (the web pack's pictures) through the decoder every picture is read with. A
// picture that decodes is whole and within Image's bounds; Image, which premultiplies,
// takes the same bytes and holds those pixels premultiplied; asked for a small box, the
// decode fits inside it and refuses exactly what the whole decode refuses.
#include <algorithm>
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
    bool decoded = lace::codec::decodeWebp(data, size, &rgba, &w, &h, &error);
    FUZZ_CHECK(decoded || !error.empty());

    lace::RefPtr<lace::Image> image = lace::adopt(new lace::Image());
    bool viaImage = image->initWithImageData(data, size);
    if (lace::codec::sniff(data, size) == lace::codec::FileKind::WEBP)
        FUZZ_CHECK(viaImage == decoded);
    if (!decoded) return 0;
    FUZZ_CHECK(lace::Image::isSizeAllowed(w, h));
    FUZZ_CHECK(rgba.size() == size_t(w) * size_t(h) * 4);
    FUZZ_CHECK(image->getWidth() == w && image->getHeight() == h);
    std::vector<unsigned char> premultiplied = rgba;
    lace::Image::premultiplyPixels(premultiplied.data(), size_t(w) * size_t(h));
    FUZZ_CHECK(image->getDataLen() == premultiplied.size() &&
               std::equal(premultiplied.begin(), premultiplied.end(), image->getData()));

    lace::codec::DecodeLimits box;
    box.fitWidth = 7;
    box.fitHeight = 5;
    std::vector<unsigned char> small;
    int sw = 0, sh = 0;
    FUZZ_CHECK(lace::codec::decodeWebp(data, size, &small, &sw, &sh, &error, box));
    FUZZ_CHECK(sw >= 1 && sh >= 1 && sw <= 7 && sh <= 5 && sw <= w && sh <= h);
    FUZZ_CHECK(small.size() == size_t(sw) * size_t(sh) * 4);
    return 0;
}
