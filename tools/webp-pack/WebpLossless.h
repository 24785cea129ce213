// The web pack's picture encoding, shared by orvanta-webp-pack, its tests and bench_image.
#pragma once

#include <webp/encode.h>

#include <vector>

namespace webppack {

// Lossless, and exact: the colour under clear pixels is kept too, so the decode gives the
// PNG's bytes, not merely what shows (0.3% more bytes). Over the pack, on two cores: level 6
// gives 5.82 MB in 5 s; 8 gives 5.77 MB in 9 s; 9 gives 5.39 MB but takes 107 s of CI.
inline bool encodeLossless(const unsigned char* rgba, int w, int h,
                           std::vector<unsigned char>* out) {
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, 6) ||
        !WebPPictureInit(&picture))
        return false;
    config.exact = 1;
    picture.use_argb = 1;
    picture.width = w;
    picture.height = h;
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    const bool ok = WebPPictureImportRGBA(&picture, rgba, w * 4) && WebPEncode(&config, &picture);
    if (ok) out->assign(writer.mem, writer.mem + writer.size);
    WebPPictureFree(&picture);
    WebPMemoryWriterClear(&writer);
    return ok;
}

}  // namespace webppack
