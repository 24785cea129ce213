// The PNG, JPEG and WebP codecs behind Image, kept apart so that the benchmark can
// compare encoder settings. Not part of the public platform headers. WebP is only read:
// the web pack stores its pictures so, and the page links libwebp's decoder alone.
//
// libpng and libjpeg report errors by longjmp. Every function that calls them
// keeps its state in a plain context struct owned by the caller and holds no
// C++ object across the setjmp, so a jump never skips a destructor.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lace::codec {

struct PngSettings {
    int level = -1;         // zlib level, -1 = the library's default
    int strategy = -1;      // zlib strategy, -1 = the library's default
    int filters = -1;       // PNG_FILTER_* mask, -1 = the library's default (adaptive)
    size_t bufferSize = 0;  // IDAT buffer, 0 = the library's default
};

// What saveToFile uses: the fastest within a few per cent of the smallest files.
PngSettings fastPngSettings();
// libpng as it comes, for comparison.
PngSettings libraryDefaultPngSettings();

// channels is 3 (RGB) or 4 (RGBA), rows top to bottom.
[[nodiscard]] bool encodePng(const unsigned char* pixels, int width, int height, int channels,
                             const PngSettings& settings, std::vector<unsigned char>* out,
                             std::string* error);
// channels is 1 (grey) or 3 (RGB).
[[nodiscard]] bool encodeJpeg(const unsigned char* pixels, int width, int height, int channels,
                              int quality, std::vector<unsigned char>* out, std::string* error);

enum class FileKind { UNKNOWN, PNG, JPG, WEBP };
FileKind sniff(const unsigned char* data, size_t len);

// What a decode may cost. The defaults are Image's own bounds, for the asset pack.
struct DecodeLimits {
    // Pixels the stored picture may have; 0: only Image's bounds. Every stored pixel of a
    // PNG or a WebP is decoded whatever the result, so this bounds the time too.
    long long maxSourcePixels = 0;
    // The result fits inside fitWidth x fitHeight (0 x 0: stored size), keeping its shape
    // and never growing: a JPEG is scaled while it decodes, the rest averaged row by row,
    // so no full-size copy is held unless a PNG is interlaced or the picture is a WebP.
    int fitWidth = 0;
    int fitHeight = 0;
};

// A progressive JPEG is decoded once per scan: more scans than any encoder writes (about
// ten) only cost time, so past this many, or past kMaxJpegScanPixels stored pixels times
// scans, the file is refused.
inline constexpr int kMaxJpegScans = 100;
inline constexpr long long kMaxJpegScanPixels = 1LL << 30;

// Decodes into straight RGBA8. Refuses (false, with the reason in error) a broken
// stream or a picture larger than the limits allow, before allocating for it.
[[nodiscard]] bool decodePng(const unsigned char* data, size_t len,
                             std::vector<unsigned char>* rgba, int* width, int* height,
                             std::string* error, const DecodeLimits& limits = {});
[[nodiscard]] bool decodeJpeg(const unsigned char* data, size_t len,
                              std::vector<unsigned char>* rgba, int* width, int* height,
                              std::string* error, const DecodeLimits& limits = {});
// Lossless or lossy, with or without alpha, in its RIFF file; an animation is refused.
[[nodiscard]] bool decodeWebp(const unsigned char* data, size_t len,
                              std::vector<unsigned char>* rgba, int* width, int* height,
                              std::string* error, const DecodeLimits& limits = {});

// The largest size of the picture's shape that fits inside the box and is no larger than the
// picture (a side is at least 1); a 0 x 0 box keeps the size.
void fitInside(int width, int height, int boxWidth, int boxHeight, int* fitWidth, int* fitHeight);

}  // namespace lace::codec
